#include "platform/desktop/GlBatch.h"

#include <cstddef>

#include "platform/desktop/Gl.h"

namespace wp::desktop {

GlBatch::GlBatch() {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glGenBuffers(1, &ebo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    struct Attribute {
        GLint size;
        std::size_t offset;
    };
    const Attribute attributes[] = {{3, offsetof(Vertex, position)}, {3, offsetof(Vertex, normal)},
                                    {2, offsetof(Vertex, uv)},       {2, offsetof(Vertex, local)},
                                    {4, offsetof(Vertex, color)},    {2, offsetof(Vertex, layer)}};
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].size, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
}

GlBatch::~GlBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ebo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlBatch::Need(const State& state) {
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

std::uint32_t GlBatch::Reserve(std::size_t vertices) {
    const auto first = static_cast<std::uint32_t>(vertices_.size());
    vertices_.reserve(vertices_.size() + vertices);
    return first;
}

void GlBatch::Flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++drawCalls;
    vertices_.clear();
    indices_.clear();
}

}  // namespace wp::desktop
