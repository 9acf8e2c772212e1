#include "game/art/MeshBuilder.h"

#include <cmath>

namespace wp {

std::uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

MeshBuilder& MeshBuilder::Box(Vector3 c, Vector3 s) {
    ++solids_;
    Vector3 h = s * 0.5f;
    // Each face: normal and two in-face axes.
    const Vector3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                                 {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const auto& f : faces) {
        Vector3 n = f[0], u = f[1], v = f[2];
        Vector3 center = c + Vector3::Scale(n, h);
        Vector3 du = Vector3::Scale(u, h), dv = Vector3::Scale(v, h);
        std::uint32_t a = Vertex(center - du - dv, n, {0, 1}), b = Vertex(center + du - dv, n, {1, 1});
        std::uint32_t d = Vertex(center + du + dv, n, {1, 0}), e = Vertex(center - du + dv, n, {0, 0});
        Triangle(a, b, d);
        Triangle(a, d, e);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Prism(Vector3 b, float height, Vector2 rb, Vector2 rt, int sides) {
    ++solids_;
    for (int i = 0; i < sides; ++i) {
        float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
        float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
        float am = (a0 + a1) / 2;
        Vector3 n{std::sin(am), 0, -std::cos(am)};
        auto at = [&](float a, Vector2 r, float y) {
            return b + Vector3{std::sin(a) * r.x, y, -std::cos(a) * r.y};
        };
        float u0 = static_cast<float>(i) / static_cast<float>(sides),
              u1 = static_cast<float>(i + 1) / static_cast<float>(sides);
        std::uint32_t p0 = Vertex(at(a0, rb, 0), n, {u0, 1}), p1 = Vertex(at(a1, rb, 0), n, {u1, 1});
        std::uint32_t p2 = Vertex(at(a1, rt, height), n, {u1, 0}),
                      p3 = Vertex(at(a0, rt, height), n, {u0, 0});
        Triangle(p0, p1, p2);
        Triangle(p0, p2, p3);
        // Caps.
        std::uint32_t cb = Vertex(b, {0, -1, 0}, {0.5f, 0.5f}),
                      q0 = Vertex(at(a0, rb, 0), {0, -1, 0}, {u0, 1}),
                      q1 = Vertex(at(a1, rb, 0), {0, -1, 0}, {u1, 1});
        Triangle(cb, q1, q0);
        std::uint32_t ct = Vertex(b + Vector3{0, height, 0}, {0, 1, 0}, {0.5f, 0.5f}),
                      t0 = Vertex(at(a0, rt, height), {0, 1, 0}, {u0, 0}),
                      t1 = Vertex(at(a1, rt, height), {0, 1, 0}, {u1, 0});
        Triangle(ct, t0, t1);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Ball(Vector3 c, Vector3 r, int rings, int segments) {
    ++solids_;
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j <= segments; ++j) {
            float th = 2 * kPi * static_cast<float>(j) / static_cast<float>(segments);
            Vector3 n{std::sin(phi) * std::sin(th), std::cos(phi), -std::sin(phi) * std::cos(th)};
            Vertex(c + Vector3::Scale(n, r), n,
                   {static_cast<float>(j) / static_cast<float>(segments),
                    static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    auto idx = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (segments + 1) + j); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            Triangle(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
            Triangle(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
        }
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector3 c, Vector2 s) {
    open_ = true;
    Vector3 n{0, 0, -1};
    std::uint32_t a = Vertex(c + Vector3{-s.x / 2, -s.y / 2, 0}, n, {0, 1}),
                  b = Vertex(c + Vector3{s.x / 2, -s.y / 2, 0}, n, {1, 1});
    std::uint32_t d = Vertex(c + Vector3{s.x / 2, s.y / 2, 0}, n, {1, 0}),
                  e = Vertex(c + Vector3{-s.x / 2, s.y / 2, 0}, n, {0, 0});
    Triangle(a, b, d);
    Triangle(a, d, e);
    return *this;
}

MeshBuilder& MeshBuilder::EndPart() {
    auto end = static_cast<std::uint32_t>(mesh_.indices.size());
    mesh_.subMeshCounts.push_back(end - partStart_);
    partStart_ = end;
    return *this;
}

std::shared_ptr<const Mesh> MeshBuilder::Build() {
    if (!mesh_.subMeshCounts.empty() && partStart_ < mesh_.indices.size())
        EndPart();
    mesh_.closed = !open_ && solids_ > 0;
    mesh_.convex = mesh_.closed && solids_ == 1;
    return std::make_shared<const Mesh>(std::move(mesh_));
}

}  // namespace wp
