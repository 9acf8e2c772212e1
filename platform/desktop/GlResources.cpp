#include "platform/desktop/GlResources.h"

#include <algorithm>
#include <cstddef>

#include "platform/Log.h"
#include "platform/desktop/Gl.h"

namespace wp::desktop {

namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform mat4 uModel;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec2 vUv;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vNormal = mat3(uModel) * aNormal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
}
)";

// Lit surfaces take the material's colour exactly where they face the camera, and darken as they turn away
// or down, so that flat fronts read true and boxes still show their sides.
const char* kFragmentShader = R"(
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform bool uUseTexture;
uniform bool uLit;
uniform vec3 uToCamera;
uniform bool uRound;
out vec4 outColor;
void main() {
    vec4 c = uColor;
    if (uUseTexture) c *= texture(uTexture, vUv);
    if (uRound) {
        float d = length(vUv - vec2(0.5));
        c.a *= clamp((0.5 - d) * 12.0, 0.0, 1.0);
    }
    if (uLit) {
        vec3 n = normalize(vNormal);
        float facing = abs(dot(n, uToCamera));
        float top = max(n.y, 0.0);
        c.rgb *= clamp(0.55 + 0.45 * facing + 0.2 * top * (1.0 - facing), 0.0, 1.0);
    }
    if (c.a < 0.004) discard;
    outColor = c;
}
)";

bool WellFormed(const Bitmap& b) {
    return b.width > 0 && b.height > 0 &&
           b.rgba.size() >= static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height) * 4;
}

// The next mipmap level: half the size (at least a pixel), each pixel the mean of the two by two below it.
Bitmap HalfSize(const Bitmap& src) {
    Bitmap out;
    out.width = std::max(1, src.width / 2);
    out.height = std::max(1, src.height / 2);
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    auto at = [&src](int x, int y, int c) {
        x = std::min(x, src.width - 1);
        y = std::min(y, src.height - 1);
        return static_cast<unsigned>(
            src.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(src.width) +
                      static_cast<std::size_t>(x)) *
                         4 +
                     static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                               at(2 * x + 1, 2 * y + 1, c);
                out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                          static_cast<std::size_t>(x)) *
                             4 +
                         static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

}  // namespace

GlResources::GlResources(Log& log, std::unique_ptr<TextRasterizer> text)
    : log_(&log), text_(std::move(text)) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
        log_->Error("Renderer: shader program does not link");
        return;
    }
    uMvp_ = glGetUniformLocation(program_, "uMvp");
    uModel_ = glGetUniformLocation(program_, "uModel");
    uColor_ = glGetUniformLocation(program_, "uColor");
    uUseTexture_ = glGetUniformLocation(program_, "uUseTexture");
    uLit_ = glGetUniformLocation(program_, "uLit");
    uToCamera_ = glGetUniformLocation(program_, "uToCamera");
    uUvRect_ = glGetUniformLocation(program_, "uUvRect");
    uRound_ = glGetUniformLocation(program_, "uRound");
    Mesh quad;
    quad.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 1}},
                     {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 1}},
                     {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 0}},
                     {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0}}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    quad_ = Upload(quad);
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    std::uint32_t px = 0xFFFFFFFF;
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    ok_ = true;
}

GlResources::~GlResources() {
    for (auto& [k, g] : meshes_)
        Release(g);
    for (auto& [k, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [k, t] : texts_)
        glDeleteTextures(1, &t.texture.id);
    Release(quad_);
    glDeleteTextures(1, &white_);
    glDeleteProgram(program_);
}

unsigned GlResources::Compile(unsigned kind, const char* source) {
    GLuint sh = glCreateShader(kind);
    const char* parts[] = {kGlslHeader, source};
    glShaderSource(sh, 2, parts, nullptr);
    glCompileShader(sh);
    GLint done = 0;
    glGetShaderiv(sh, GL_COMPILE_STATUS, &done);
    if (!done) {
        char info[512] = {};
        glGetShaderInfoLog(sh, sizeof info, nullptr, info);
        log_->Error(std::string("Renderer: shader does not compile: ") + info);
    }
    return sh;
}

GlResources::GpuMesh GlResources::Upload(const Mesh& mesh) {
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)), mesh.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex),
                          reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
    glBindVertexArray(0);
    // Parts past the end of the index list are cut to it; what no part covers takes the last material.
    std::uint32_t total = static_cast<std::uint32_t>(mesh.indices.size()), sum = 0;
    for (std::uint32_t c : mesh.subMeshCounts) {
        std::uint32_t n = std::min(c, total - sum);
        g.parts.push_back(n);
        sum += n;
    }
    if (g.parts.empty())
        g.parts.push_back(total);
    else if (sum < total)
        g.parts.back() += total - sum;
    return g;
}

void GlResources::Release(GpuMesh& g) {
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ebo);
    glDeleteVertexArrays(1, &g.vao);
}

void GlResources::BeginFrame() {
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
}

void GlResources::Use(const Matrix4x4& mvp, const Matrix4x4& model, Color color, unsigned texture, bool lit,
                      bool round, std::array<float, 4> uvRect) {
    glUniformMatrix4fv(uMvp_, 1, GL_FALSE, mvp.m.data());
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, model.m.data());
    glUniform4f(uColor_, color.r, color.g, color.b, color.a);
    glUniform1i(uUseTexture_, texture ? 1 : 0);
    glUniform1i(uLit_, lit ? 1 : 0);
    glUniform1i(uRound_, round ? 1 : 0);
    glUniform4f(uUvRect_, uvRect[0], uvRect[1], uvRect[2], uvRect[3]);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
}

void GlResources::SetToCamera(Vector3 toCamera) {
    glUniform3f(uToCamera_, toCamera.x, toCamera.y, toCamera.z);
}

void GlResources::DrawQuad() {
    glBindVertexArray(quad_.vao);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
    ++quadsDrawn;
}

void GlResources::DrawMeshPart(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count) {
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4));
    ++drawCalls;
    ++quadsDrawn;
}

const GlResources::GpuMesh& GlResources::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end() && it->second.source.lock() != mesh) {
        Release(it->second);
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it == meshes_.end()) {
        GpuMesh g = Upload(*mesh);
        g.source = mesh;
        it = meshes_.emplace(mesh.get(), std::move(g)).first;
    }
    return it->second;
}

unsigned GlResources::TextureFor(const Resources& resources, const std::string& name, Vector2 drawnPixels) {
    if (name.empty())
        return 0;
    std::shared_ptr<const Bitmap> bmp = resources.FindImage(name);
    auto it = textures_.find(name);
    if (it != textures_.end() && it->second.source.lock() != bmp) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
        it = textures_.end();
    }
    if (!bmp || !WellFormed(*bmp))
        return 0;
    if (it == textures_.end()) {
        GpuTexture t;
        t.source = bmp;
        glGenTextures(1, &t.id);
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp->width, bmp->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     bmp->rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        it = textures_.emplace(name, t).first;
    }
    GpuTexture& t = it->second;
    const bool minified = drawnPixels.x < static_cast<float>(bmp->width) - 0.5f ||
                          drawnPixels.y < static_cast<float>(bmp->height) - 0.5f;
    if (minified && !t.mipmapped && (bmp->width > 1 || bmp->height > 1)) {
        glBindTexture(GL_TEXTURE_2D, t.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        int level = 0;
        for (Bitmap b = HalfSize(*bmp);; b = HalfSize(b)) {
            glTexImage2D(GL_TEXTURE_2D, ++level, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         b.rgba.data());
            if (b.width == 1 && b.height == 1)
                break;
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        t.mipmapped = true;
    }
    return t.id;
}

const GlResources::TextTexture* GlResources::TextFor(const std::string& text, int pixelSize, bool bold,
                                                     int wrapWidth) {
    if (!text_ || text.empty() || pixelSize <= 0)
        return nullptr;
    pixelSize = std::min(pixelSize, 400);
    TextKey key{text, pixelSize, bold, wrapWidth};
    if (auto it = texts_.find(key); it != texts_.end()) {
        it->second.used = true;
        return &it->second.texture;
    }
    Bitmap b = text_->Render(text, pixelSize, bold, wrapWidth);
    if (!WellFormed(b))
        return nullptr;
    TextEntry entry;
    entry.used = true;
    entry.texture.width = b.width;
    entry.texture.height = b.height;
    glGenTextures(1, &entry.texture.id);
    glBindTexture(GL_TEXTURE_2D, entry.texture.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, b.width, b.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    auto [it, inserted] = texts_.emplace(std::move(key), entry);
    return &it->second.texture;
}

void GlResources::EndFrame() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.source.expired()) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.texture.id);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace wp::desktop
