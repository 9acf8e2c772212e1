#include "platform/desktop/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"
#include "platform/desktop/TextCache.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace wp::desktop {

namespace {
// Which winding faces the viewer once the world's left-handed frame is projected.
constexpr GLenum kFrontFace = GL_CCW;
}  // namespace

namespace {

// Column-major 4 × 4 matrix, as GL takes it.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }
    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float v = 0;
                for (int k = 0; k < 4; ++k)
                    v += a.at(i, k) * b.at(k, j);
                r.at(i, j) = v;
            }
        return r;
    }
    Vector3 Point(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    Vector3 Axis(int col) const { return {at(0, col), at(1, col), at(2, col)}; }
};

Mat4 Trs(Vector3 t, Quaternion q, Vector3 s) {
    Mat4 r;
    Vector3 ax = q * Vector3{1, 0, 0}, ay = q * Vector3{0, 1, 0}, az = q * Vector3{0, 0, 1};
    Vector3 cols[3] = {ax * s.x, ay * s.y, az * s.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

// View of a camera: world to camera space, +Z forward, +Y up, +X right (the engine's convention).
Mat4 ViewOf(const Camera& cam) {
    Quaternion inv = Quaternion::Inverse(cam.transform().rotation());
    Mat4 r = Trs({}, inv, Vector3::One());
    Vector3 t = inv * (-cam.transform().position());
    r.at(0, 3) = t.x;
    r.at(1, 3) = t.y;
    r.at(2, 3) = t.z;
    return r;
}

Mat4 ProjectionOf(const Camera& cam, float aspect) {
    Mat4 p;
    float n = std::max(cam.nearClipPlane, 1e-3f), f = std::max(cam.farClipPlane, n + 1e-3f);
    if (cam.orthographic) {
        float h = std::max(cam.orthographicSize, 1e-4f);
        p.at(0, 0) = 1 / (h * aspect);
        p.at(1, 1) = 1 / h;
        p.at(2, 2) = 2 / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
    } else {
        float t = 1 / std::tan(std::clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * kDeg2Rad);
        p.at(0, 0) = t / aspect;
        p.at(1, 1) = t;
        p.at(2, 2) = (f + n) / (f - n);
        p.at(2, 3) = -2 * f * n / (f - n);
        p.at(3, 2) = 1;
        p.at(3, 3) = 0;
    }
    return p;
}

const char* kVertexShader = R"(#version 330 core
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
const char* kFragmentShader = R"(#version 330 core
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

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<std::uint32_t> parts;  // index counts per material
    std::weak_ptr<const Mesh> source;
    bool used = false;
};

struct GpuTexture {
    GLuint id = 0;
    const Bitmap* source = nullptr;
    bool used = false;
};

// What one camera pass draws.
struct MeshItem {
    const Renderer* renderer;
    const Mesh* mesh;
    std::shared_ptr<const Mesh> keep;
    Mat4 model;
    int layer;
};
struct SpriteItem {
    const SpriteRenderer* sprite;
    Mat4 model;
    int layer;
};
struct EffectItem {
    const ParticleEffect* effect;
    Vector3 position;
    int layer;
};

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
float Unit(std::uint32_t seed) {
    return static_cast<float>(Hash(seed) & 0xFFFFFF) / 16777216.0f;
}

}  // namespace

struct GlRenderer::State {
    explicit State(Log& l) : log(&l), text(l) {}
    Log* log;  // the log of the engine being drawn
    TextCache text;
    GLuint program = 0;
    GLint uMvp = -1, uModel = -1, uColor = -1, uUseTexture = -1, uLit = -1, uToCamera = -1, uUvRect = -1,
          uRound = -1;
    GLuint quadVao = 0, quadVbo = 0, quadEbo = 0;
    GLuint white = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::map<std::string, GpuTexture> textures;
    std::vector<MeshItem> meshItems;
    std::vector<SpriteItem> spriteItems;
    std::vector<EffectItem> effectItems;
    std::vector<Camera*> cameras;
    int drawCalls = 0;
    bool ok = false;
    int width = 0, height = 0;
    Engine* engine = nullptr;

    GLuint Compile(GLenum kind, const char* source) {
        GLuint sh = glCreateShader(kind);
        glShaderSource(sh, 1, &source, nullptr);
        glCompileShader(sh);
        GLint done = 0;
        glGetShaderiv(sh, GL_COMPILE_STATUS, &done);
        if (!done) {
            char info[512] = {};
            glGetShaderInfoLog(sh, sizeof info, nullptr, info);
            log->Error(std::string("Renderer: shader does not compile: ") + info);
        }
        return sh;
    }

    void Init() {
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader),
               fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (!linked) {
            log->Error("Renderer: shader program does not link");
            return;
        }
        uMvp = glGetUniformLocation(program, "uMvp");
        uModel = glGetUniformLocation(program, "uModel");
        uColor = glGetUniformLocation(program, "uColor");
        uUseTexture = glGetUniformLocation(program, "uUseTexture");
        uLit = glGetUniformLocation(program, "uLit");
        uToCamera = glGetUniformLocation(program, "uToCamera");
        uUvRect = glGetUniformLocation(program, "uUvRect");
        uRound = glGetUniformLocation(program, "uRound");
        // A unit quad centred on the origin in the XY plane, facing -Z, uv (0,0) at the top-left.
        Mesh quad;
        quad.vertices = {{{-0.5f, -0.5f, 0}, {0, 0, -1}, {0, 1}},
                         {{0.5f, -0.5f, 0}, {0, 0, -1}, {1, 1}},
                         {{0.5f, 0.5f, 0}, {0, 0, -1}, {1, 0}},
                         {{-0.5f, 0.5f, 0}, {0, 0, -1}, {0, 0}}};
        quad.indices = {0, 1, 2, 0, 2, 3};
        GpuMesh g = Upload(quad);
        quadVao = g.vao;
        quadVbo = g.vbo;
        quadEbo = g.ebo;
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        std::uint32_t px = 0xFFFFFFFF;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &px);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        ok = true;
    }

    GpuMesh Upload(const Mesh& mesh) {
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
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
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

    GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh) {
        auto it = meshes.find(mesh.get());
        if (it != meshes.end() && it->second.source.lock() != mesh) {
            Release(it->second);
            meshes.erase(it);
            it = meshes.end();
        }
        if (it == meshes.end()) {
            GpuMesh g = Upload(*mesh);
            g.source = mesh;
            it = meshes.emplace(mesh.get(), std::move(g)).first;
        }
        it->second.used = true;
        return &it->second;
    }

    static void Release(GpuMesh& g) {
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ebo);
        glDeleteVertexArrays(1, &g.vao);
    }

    GLuint TextureFor(const std::string& name) {
        if (name.empty() || !engine)
            return 0;
        const Bitmap* bmp = engine->resources.FindImage(name);
        auto it = textures.find(name);
        if (it != textures.end() && it->second.source != bmp) {
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
            it = textures.end();
        }
        if (!bmp || bmp->width <= 0 || bmp->height <= 0 ||
            bmp->rgba.size() <
                static_cast<std::size_t>(bmp->width) * static_cast<std::size_t>(bmp->height) * 4)
            return 0;
        if (it == textures.end()) {
            GpuTexture t;
            t.source = bmp;
            glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bmp->width, bmp->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         bmp->rgba.data());
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            it = textures.emplace(name, t).first;
        }
        it->second.used = true;
        return it->second.id;
    }

    // `figure` is the nearest animator above `o` with poses: its poses of `o`'s name move `o` on screen only.
    void Collect(SceneObject& o, const Mat4& parent, const Animator* figure = nullptr) {
        if (!o.activeSelf())
            return;
        const Transform& t = o.transform();
        Vector3 position = t.localPosition();
        Quaternion rotation = t.localRotation();
        auto pose = [&](const Animator& a, std::string_view part) {
            auto [offset, euler] = a.PoseOf(part, engine->clock.time);
            position += rotation * offset;
            rotation = rotation * Quaternion::Euler(euler.x, euler.y, euler.z);
        };
        if (figure)
            pose(*figure, o.name());
        if (auto* own = o.GetComponent<Animator>(); own && own->enabled && !own->poses.empty()) {
            pose(*own, "");
            figure = own;
        }
        Mat4 world = parent * Trs(position, rotation, t.localScale());
        for (const auto& c : o.components()) {
            if (!c->enabled)
                continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) {
                cameras.push_back(cam);
            } else if (auto* mr = dynamic_cast<MeshRenderer*>(c.get())) {
                if (mr->mesh)
                    meshItems.push_back({mr, mr->mesh.get(), mr->mesh, world, o.layer()});
            } else if (auto* sr = dynamic_cast<SkinnedMeshRenderer*>(c.get())) {
                if (sr->mesh)
                    meshItems.push_back({sr, sr->mesh.get(), sr->mesh, world, o.layer()});
            } else if (auto* sp = dynamic_cast<SpriteRenderer*>(c.get())) {
                if (!sp->sprite.empty())
                    spriteItems.push_back({sp, world, o.layer()});
            } else if (auto* fx = dynamic_cast<ParticleEffect*>(c.get())) {
                if (fx->isPlaying())
                    effectItems.push_back({fx, world.Point({}), o.layer()});
            }
        }
        for (const auto& ch : o.children())
            Collect(*ch, world, figure);
    }

    void Use(const Mat4& mvp, const Mat4& model, Color color, GLuint texture, bool lit, bool round = false,
             std::array<float, 4> uvRect = {0, 0, 1, 1}) {
        glUniformMatrix4fv(uMvp, 1, GL_FALSE, mvp.m.data());
        glUniformMatrix4fv(uModel, 1, GL_FALSE, model.m.data());
        glUniform4f(uColor, color.r, color.g, color.b, color.a);
        glUniform1i(uUseTexture, texture ? 1 : 0);
        glUniform1i(uLit, lit ? 1 : 0);
        glUniform1i(uRound, round ? 1 : 0);
        glUniform4f(uUvRect, uvRect[0], uvRect[1], uvRect[2], uvRect[3]);
        glBindTexture(GL_TEXTURE_2D, texture ? texture : white);
    }

    void DrawQuad() {
        glBindVertexArray(quadVao);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    void DrawCamera(const Camera& cam) {
        float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
        Mat4 view = ViewOf(cam), viewProj = ProjectionOf(cam, aspect) * view;
        Vector3 toCamera = -(cam.transform().rotation() * Vector3::Forward());
        glUniform3f(uToCamera, toCamera.x, toCamera.y, toCamera.z);
        if (cam.clearColor) {
            Color b = cam.backgroundColor;
            glClearColor(b.r, b.g, b.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);

        // Opaque parts first; see-through ones (alpha below 1) and pictures after, farthest first.
        struct Late {
            float depth;
            int order;
            std::function<void()> draw;
        };
        std::vector<Late> late;
        for (const MeshItem& item : meshItems) {
            if (!cam.DrawsLayer(item.layer))
                continue;
            GpuMesh* g = MeshFor(item.keep);
            Mat4 mvp = viewProj * item.model;
            std::uint32_t first = 0;
            for (std::size_t part = 0; part < g->parts.size(); ++part) {
                std::uint32_t count = g->parts[part];
                const auto& mats = item.renderer->sharedMaterials;
                const Material* m = mats.empty() ? nullptr : mats[std::min(part, mats.size() - 1)].get();
                Color color = m ? m->color() : Color::White();
                GLuint tex = m ? TextureFor(m->mainTexture) : 0;
                const bool cull = m && m->cullBackFaces;
                auto draw = [this, g, mvp, model = item.model, color, tex, first, count, cull] {
                    Use(mvp, model, color, tex, true);
                    if (cull) {
                        glEnable(GL_CULL_FACE);
                        glCullFace(GL_BACK);
                        glFrontFace(kFrontFace);
                    } else {
                        glDisable(GL_CULL_FACE);
                    }
                    glBindVertexArray(g->vao);
                    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(first) * 4));
                    ++drawCalls;
                };
                if (color.a < 0.999f)
                    late.push_back({view.Point(item.model.Point({})).z, item.renderer->sortingOrder, draw});
                else
                    draw();
                first += count;
            }
        }
        for (const SpriteItem& item : spriteItems) {
            if (!cam.DrawsLayer(item.layer))
                continue;
            GLuint tex = TextureFor(item.sprite->sprite);
            if (!tex)
                continue;
            Mat4 scaled =
                item.model * Trs({}, Quaternion::Identity(), {item.sprite->size.x, item.sprite->size.y, 1});
            Mat4 mvp = viewProj * scaled;
            Color color = item.sprite->color;
            late.push_back({view.Point(item.model.Point({})).z, item.sprite->sortingOrder,
                            [this, mvp, scaled, color, tex] {
                                Use(mvp, scaled, color, tex, false);
                                DrawQuad();
                            }});
        }
        std::sort(late.begin(), late.end(), [](const Late& a, const Late& b) {
            return a.order != b.order ? a.order < b.order : a.depth > b.depth;
        });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (auto& l : late)
            l.draw();
        for (const EffectItem& item : effectItems)
            if (cam.DrawsLayer(item.layer))
                DrawEffect(*item.effect, item.position, viewProj, cam);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // A burst is drawn from its start time alone, so that every frame of it is reproducible.
    void DrawEffect(const ParticleEffect& fx, Vector3 origin, const Mat4& viewProj, const Camera& cam) {
        float t = static_cast<float>(engine->clock.time - fx.startTime());
        float life = std::max(fx.duration, 0.05f), k = std::clamp(t / life, 0.0f, 1.0f);
        Quaternion face = cam.transform().rotation();
        auto seedBase = static_cast<std::uint32_t>(fx.playCount() * 7919);
        static constexpr Color kConfetti[] = {{0.95f, 0.35f, 0.45f, 1},
                                              {0.35f, 0.65f, 0.95f, 1},
                                              {0.98f, 0.82f, 0.25f, 1},
                                              {0.45f, 0.85f, 0.5f, 1},
                                              {0.75f, 0.5f, 0.95f, 1}};
        int count = fx.style == "confetti" ? 140 : fx.style == "coins" ? 18 : 26;
        for (int i = 0; i < count; ++i) {
            std::uint32_t s = seedBase + static_cast<std::uint32_t>(i) * 131u;
            Vector3 p = origin;
            Vector2 size{0.08f, 0.08f};
            Color c = fx.color;
            float spin = 0;
            bool round = false;
            if (fx.style == "confetti") {
                p += Vector3{(Unit(s) - 0.5f) * 6, 3.2f + Unit(s + 1) * 2 - t * (1.2f + Unit(s + 2)),
                             (Unit(s + 3) - 0.5f) * 2};
                p.x += std::sin(t * 3 + Unit(s + 4) * 6) * 0.2f;
                size = {0.07f, 0.12f};
                Color base = kConfetti[Hash(s) % 5];
                c = {base.r * fx.color.r, base.g * fx.color.g, base.b * fx.color.b, fx.color.a};
                spin = t * (3 + Unit(s + 5) * 5);
            } else if (fx.style == "coins") {
                float a = Unit(s) * 2 * kPi, v = 1.5f + Unit(s + 1) * 1.5f;
                p += Vector3{std::cos(a) * v * t, std::sin(a) * v * t + 3 * t - 4.5f * t * t, 0};
                size = {0.18f, 0.18f};
                c = {0.98f, 0.78f, 0.2f, 1 - k * k};
                round = true;
            } else {  // "sparkle" and any other style: points flying out and fading
                float a = Unit(s) * 2 * kPi, v = 0.8f + Unit(s + 1) * 1.2f, e = 1 - (1 - k) * (1 - k);
                p += Vector3{std::cos(a) * v * e, std::sin(a) * v * e, -0.05f};
                float g = 0.12f * (1 - k) + 0.03f;
                size = {g, g};
                c = {1, 0.95f, 0.6f, 1 - k};
                round = true;
            }
            Mat4 model = Trs(p, face * Quaternion::AngleAxis(spin * kRad2Deg, Vector3::Forward()),
                             {size.x, size.y, 1});
            Use(viewProj * model, model, c, 0, false, round);
            DrawQuad();
        }
    }

    // Screen rectangle (pixels, y down) to clip space.
    Mat4 RectMatrix(const Rect& r) const {
        Mat4 m;
        float w = static_cast<float>(width), h = static_cast<float>(height);
        m.at(0, 0) = 2 * r.width / w;
        m.at(1, 1) = 2 * r.height / h;
        m.at(0, 3) = 2 * (r.x + r.width * 0.5f) / w - 1;
        m.at(1, 3) = 1 - 2 * (r.y + r.height * 0.5f) / h;
        return m;
    }

    void DrawRect(const Rect& r, Color c, GLuint tex) {
        if (r.width <= 0 || r.height <= 0 || c.a <= 0)
            return;
        Mat4 m = RectMatrix(r);
        Use(m, m, c, tex, false);
        DrawQuad();
    }

    void DrawWidgets(SceneObject& o, float scale) {
        if (!o.activeSelf())
            return;
        auto* rt = o.GetComponent<RectTransform>();
        if (rt) {
            Rect r = rt->ScreenRect();
            auto* button = o.GetComponent<Button>();
            auto* toggle = o.GetComponent<Toggle>();
            auto* image = o.GetComponent<Image>();
            // A button dims while disabled and darkens for a moment after a press.
            float shade = 1;
            if (button && button->enabled) {
                if (!button->interactable)
                    shade = 0.55f;
                else if (button->lastPressTime >= 0 && engine->clock.time - button->lastPressTime < 0.15)
                    shade = 0.8f;
            }
            if (image && image->enabled) {
                Color c = image->color;
                c = {c.r * shade, c.g * shade, c.b * shade, c.a};
                DrawRect(r, c, TextureFor(image->sprite));
            } else if (button && button->enabled) {
                DrawRect(r, {0.98f * shade, 0.98f * shade, 0.98f * shade, 1}, 0);
            }
            // A toggle with a picture of its own shows its state through it; a bare one gets a check box.
            if (toggle && toggle->enabled && !(image && image->enabled && !image->sprite.empty())) {
                float side = std::min(r.width, r.height) * 0.5f;
                Rect box{r.x + r.width - side * 1.3f, r.y + (r.height - side) / 2, side, side};
                float dim = toggle->interactable ? 1.0f : 0.55f;
                DrawRect(box, {0.3f * dim, 0.3f * dim, 0.3f * dim, 1}, 0);
                Rect inner{box.x + side * 0.12f, box.y + side * 0.12f, side * 0.76f, side * 0.76f};
                DrawRect(inner, toggle->isOn() ? Color{0.36f, 0.78f, 0.4f, 1} : Color{1, 1, 1, 1}, 0);
            }
            if (auto* label = o.GetComponent<Text>(); label && label->enabled && !label->text.empty()) {
                int px =
                    static_cast<int>(std::lround(label->fontSize * scale * o.transform().localScale().y));
                const TextCache::Texture* t =
                    text.Get(label->text, px, label->bold, std::max(1, static_cast<int>(r.width)));
                if (t) {
                    float x = r.x;
                    if (label->alignment == Text::Alignment::Center)
                        x = r.x + (r.width - static_cast<float>(t->width)) / 2;
                    if (label->alignment == Text::Alignment::Right)
                        x = r.x + r.width - static_cast<float>(t->width);
                    Rect tr{std::round(x), std::round(r.y + (r.height - static_cast<float>(t->height)) / 2),
                            static_cast<float>(t->width), static_cast<float>(t->height)};
                    DrawRect(tr, label->color, t->id);
                }
            }
        }
        for (const auto& ch : o.children())
            DrawWidgets(*ch, scale);
    }
};

GlRenderer::GlRenderer(Log& log) : s_(std::make_unique<State>(log)) {
    s_->Init();
}

GlRenderer::~GlRenderer() {
    for (auto& [k, g] : s_->meshes)
        State::Release(g);
    for (auto& [k, t] : s_->textures)
        glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &s_->quadVbo);
    glDeleteBuffers(1, &s_->quadEbo);
    glDeleteVertexArrays(1, &s_->quadVao);
    glDeleteTextures(1, &s_->white);
    glDeleteProgram(s_->program);
}

bool GlRenderer::ok() const {
    return s_->ok;
}
int GlRenderer::drawCalls() const {
    return s_->drawCalls;
}

std::vector<Canvas*> GlRenderer::CanvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    auto visit = [&](const Scene& scene) {
        for (const auto& root : scene.roots()) {
            if (!root->activeSelf())
                continue;
            if (auto* c = root->GetComponent<Canvas>(); c && c->enabled)
                out.push_back(c);
        }
    };
    if (engine.activeScene())
        visit(*engine.activeScene());
    visit(engine.surviving());
    // Camera canvases under the overlays, each group by sorting order, ties in scene order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        return ao != bo ? bo : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
    State& s = *s_;
    if (s.engine != &engine)
        s.text.SetFontFiles(engine.resources.FontFile(false).string(),
                            engine.resources.FontFile(true).string());
    s.engine = &engine;
    s.log = &engine.log;
    s.text.SetLog(engine.log);
    s.width = width;
    s.height = height;
    s.drawCalls = 0;
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!s.ok)
        return;
    glUseProgram(s.program);
    glActiveTexture(GL_TEXTURE0);
    s.meshItems.clear();
    s.spriteItems.clear();
    s.effectItems.clear();
    s.cameras.clear();
    Mat4 identity;
    if (engine.activeScene())
        for (const auto& root : engine.activeScene()->roots())
            s.Collect(*root, identity);
    for (const auto& root : engine.surviving().roots())
        s.Collect(*root, identity);
    std::stable_sort(s.cameras.begin(), s.cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* cam : s.cameras)
        s.DrawCamera(*cam);

    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (Canvas* canvas : CanvasesInDrawOrder(engine))
        s.DrawWidgets(canvas->sceneObject(), canvas->scaleFactor());
    glDisable(GL_BLEND);

    // Drop what was not drawn this frame: meshes and pictures of objects that are gone.
    for (auto it = s.meshes.begin(); it != s.meshes.end();) {
        if (!it->second.used || it->second.source.expired()) {
            State::Release(it->second);
            it = s.meshes.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    for (auto it = s.textures.begin(); it != s.textures.end();) {
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.id);
            it = s.textures.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    s.text.EndFrame();
    s.meshItems.clear();
}

void GlRenderer::DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes) {
    State& s = *s_;
    if (!s.ok || boxes.empty())
        return;
    glUseProgram(s.program);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const ServiceOverlay::Box& b : boxes) {
        s.DrawRect(b.rect, b.color, 0);
        if (b.text.empty() || b.textPx <= 0)
            continue;
        if (const TextCache::Texture* t =
                s.text.Get(b.text, b.textPx, true, std::max(1, static_cast<int>(b.rect.width)))) {
            Rect tr{std::round(b.rect.x + (b.rect.width - static_cast<float>(t->width)) / 2),
                    std::round(b.rect.y + (b.rect.height - static_cast<float>(t->height)) / 2),
                    static_cast<float>(t->width), static_cast<float>(t->height)};
            s.DrawRect(tr, b.textColor, t->id);
        }
    }
    glDisable(GL_BLEND);
}

Bitmap GlRenderer::ReadPixels(int width, int height) const {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> flipped(b.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
            row, b.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < b.rgba.size(); i += 4)
        b.rgba[i] = 255;
    return b;
}

}  // namespace wp::desktop
