/*
 * Gathers indexed triangles in memory and uploads them as one draw when the state changes or the
 * caller flushes. Need has to come before the corners it is meant for, because it sends the
 * earlier ones under the old state and then sets the new; Reserve then gives the base for their
 * indices. The marks made while gathering decide in Flush which program and sampler the draw uses,
 * and they are cleared together with the geometry, drawn or dropped.
 */
#include "platform/desktop/GlBatch.h"

#include <cstddef>
#include <utility>

#include "platform/desktop/Gl.h"

namespace wp::desktop {

GlBatch::GlBatch(std::function<void(Shading, bool)> use) : use_(std::move(use)) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    // The vertex array remembers this index buffer binding, so Flush binds only the array and the
    // vertex buffer before it fills both.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    // The place in this list is the attribute location, from 0 for position to 4 for normal, and
    // the shaders must match it.
    const Attribute attributes[] = {{3, offsetof(Vertex, position)},
                                    {2, offsetof(Vertex, uv)},
                                    {4, offsetof(Vertex, color)},
                                    {1, offsetof(Vertex, layer)},
                                    {3, offsetof(Vertex, normal)}};
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    glGenSamplers(2, samplers_);
    for (unsigned sampler : samplers_) {
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glSamplerParameteri(samplers_[0], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(samplers_[1], GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
}

GlBatch::~GlBatch() {
    glDeleteSamplers(2, samplers_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlBatch::Need(const State& state) {
    // After Invalidate even an equal state is applied again, because state_ may no longer be what
    // GL holds.
    if (applied_ && state == state_)
        return;
    Flush();
    state_ = state;
    Apply(state);
}

void GlBatch::Apply(const State& s) {
    applied_ = true;
    if (s.depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(s.depthWrite ? GL_TRUE : GL_FALSE);
    if (s.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, s.lone);
    glActiveTexture(GL_TEXTURE0);
}

// The index holds only until the next Flush, which empties the vertices and restarts the
// numbering: with 8 corners gathered it is 8, after a flush 0.
std::uint32_t GlBatch::Reserve(std::size_t vertices) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.reserve(vertices_.size() + vertices);
    return first;
}

void GlBatch::Flush() {
    // Corners without indices are dropped too, and a dropped batch leaves drawCalls and
    // depthWritten as they were.
    if (indices_.empty() || discard) {
        indices_.clear();
        vertices_.clear();
        textured_ = lit_ = keepPlain_ = minified_ = keepFullSize_ = false;
        return;
    }
    // A lone texture wins even when textured_ is set; the atlas cut-out needs both textured_ and
    // depth writing.
    Shading shading = state_.lone         ? Shading::Lone
                      : !textured_        ? Shading::Plain
                      : state_.depthWrite ? Shading::AtlasCutOut
                                          : Shading::Atlas;
    bool lit = lit_;
    if (oneProgram && shading != Shading::Lone) {
        // Plain corners sample the atlas's white, unlit ones face the camera (full light), and a blended
        // pixel it cuts out is all but clear.
        shading = Shading::AtlasCutOut;
        lit = true;
    }
    use_(shading, lit);
    // The sampler is bound for this draw only: whoever draws next with the unit reads its texture as it is.
    const bool atlas = shading == Shading::Atlas || shading == Shading::AtlasCutOut;
    if (atlas)
        glBindSampler(0, samplers_[minified_ ? 1 : 0]);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    if (atlas)
        glBindSampler(0, 0);
    ++drawCalls;
    // Stays set through later draws that write no depth, until it is cleared from outside.
    depthWritten = depthWritten || state_.depthWrite;
    vertices_.clear();
    indices_.clear();
    textured_ = lit_ = keepPlain_ = minified_ = keepFullSize_ = false;
}

}  // namespace wp::desktop
