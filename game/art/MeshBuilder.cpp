#include "game/art/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace wp {

std::uint32_t MeshBuilder::Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back({p, n, uv});
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

MeshBuilder& MeshBuilder::Box(Vector3 c, Vector3 s) {
    BeginSolid();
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
    EndSolid();
    return *this;
}

MeshBuilder& MeshBuilder::Prism(Vector3 b, float height, Vector2 rb, Vector2 rt, int sides) {
    BeginSolid();
    const auto n = static_cast<float>(sides);
    // The last side ends exactly where the first begins.
    auto angle = [&](int i) { return 2 * kPi * static_cast<float>(i % sides) / n; };
    auto at = [&](int i, Vector2 r, float y) {
        return b + Vector3{std::sin(angle(i)) * r.x, y, -std::cos(angle(i)) * r.y};
    };
    for (int i = 0; i < sides; ++i) {
        float am = 2 * kPi * (static_cast<float>(i) + 0.5f) / n;
        Vector3 normal{std::sin(am), 0, -std::cos(am)};
        float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
        std::uint32_t p0 = Vertex(at(i, rb, 0), normal, {u0, 1}),
                      p1 = Vertex(at(i + 1, rb, 0), normal, {u1, 1});
        std::uint32_t p2 = Vertex(at(i + 1, rt, height), normal, {u1, 0}),
                      p3 = Vertex(at(i, rt, height), normal, {u0, 0});
        Triangle(p0, p1, p2);
        Triangle(p0, p2, p3);
    }
    // Caps: flat, so a fan from a corner draws the same polygon as one from the middle, in two triangles
    // fewer.
    std::vector<std::uint32_t> bottom, top;
    for (int i = 0; i < sides; ++i) {
        float u = static_cast<float>(i) / n;
        bottom.push_back(Vertex(at(i, rb, 0), {0, -1, 0}, {u, 1}));
        top.push_back(Vertex(at(i, rt, height), {0, 1, 0}, {u, 0}));
    }
    for (std::size_t k = 1; k + 1 < bottom.size(); ++k) {
        Triangle(bottom[0], bottom[k + 1], bottom[k]);
        Triangle(top[0], top[k], top[k + 1]);
    }
    EndSolid();
    return *this;
}

MeshBuilder& MeshBuilder::Ball(Vector3 c, Vector3 r, int rings, int segments) {
    BeginSolid();
    std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int i = 0; i <= rings; ++i) {
        float phi = kPi * static_cast<float>(i) / static_cast<float>(rings);
        // The poles and the seam exactly where they belong, so that the triangles meeting there close.
        const float sinPhi = i == 0 || i == rings ? 0 : std::sin(phi), cosPhi = i == 0       ? 1
                                                                                : i == rings ? -1
                                                                                             : std::cos(phi);
        for (int j = 0; j <= segments; ++j) {
            float th = 2 * kPi * static_cast<float>(j % segments) / static_cast<float>(segments);
            Vector3 n{sinPhi * std::sin(th), cosPhi, -sinPhi * std::cos(th)};
            Vertex(c + Vector3::Scale(n, r), n,
                   {static_cast<float>(j) / static_cast<float>(segments),
                    static_cast<float>(i) / static_cast<float>(rings)});
        }
    }
    auto idx = [&](int i, int j) { return first + static_cast<std::uint32_t>(i * (segments + 1) + j); };
    // Each ring's quads in two triangles; at a pole, where a quad narrows to a point, in one.
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            if (i + 1 < rings)
                Triangle(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1));
            if (i > 0)
                Triangle(idx(i, j), idx(i + 1, j + 1), idx(i, j + 1));
        }
    EndSolid();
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

namespace {

// The plane of a face, its normal pointing out of the solid: `Dot(normal, p) - offset` is how far p lies
// outside it.
struct Plane {
    Vector3 normal;
    float offset;
};
// Nearer to a face than this (mesh units; the figures are about 1.6 tall), a point lies on it.
constexpr float kOnFace = 1e-5f;

// The way the triangle at index `t` faces, out of its solid, as long as its area (the scene's axes are
// left-handed: a triangle that turns counter-clockwise seen from outside has its cross product inwards).
Vector3 OutOf(const Mesh& m, std::size_t t) {
    const Vector3 a = m.vertices[m.indices[t]].position, b = m.vertices[m.indices[t + 1]].position,
                  c = m.vertices[m.indices[t + 2]].position;
    return Vector3::Cross(c - a, b - a);
}

}  // namespace

void MeshBuilder::DropHidden() {
    if (solids_.empty())
        return;
    // Each solid as the planes of its faces and the box around it. A point behind every plane lies inside
    // (the solids are convex; a prism narrowing unevenly is slightly less, and then this is a little less
    // than its inside, never more).
    struct Hull {
        std::vector<Plane> planes;
        Vector3 low, high;
    };
    std::vector<Hull> hulls;
    for (const Solid& solid : solids_) {
        if (solid.first == solid.end) {
            hulls.push_back({{}, {1, 1, 1}, {-1, -1, -1}});  // holds nothing
            continue;
        }
        Hull hull{{},
                  mesh_.vertices[mesh_.indices[solid.first]].position,
                  mesh_.vertices[mesh_.indices[solid.first]].position};
        for (std::size_t t = solid.first; t < solid.end; t += 3) {
            const Vector3 turn = OutOf(mesh_, t);
            const float size = turn.Magnitude();
            const Vector3 a = mesh_.vertices[mesh_.indices[t]].position;
            if (size > 1e-12f) {
                const Vector3 normal = turn * (1 / size);
                const float offset = Vector3::Dot(normal, a);
                const bool known = std::any_of(hull.planes.begin(), hull.planes.end(), [&](const Plane& p) {
                    return Vector3::Dot(p.normal, normal) > 0.99999f && std::abs(p.offset - offset) < kOnFace;
                });
                if (!known)
                    hull.planes.push_back({normal, offset});
            }
            for (std::size_t k = 0; k < 3; ++k) {
                const Vector3 p = mesh_.vertices[mesh_.indices[t + k]].position;
                hull.low = {std::min(hull.low.x, p.x), std::min(hull.low.y, p.y), std::min(hull.low.z, p.z)};
                hull.high = {std::max(hull.high.x, p.x), std::max(hull.high.y, p.y),
                             std::max(hull.high.z, p.z)};
            }
        }
        hulls.push_back(std::move(hull));
    }
    // Whether the triangle at `t` lies inside the solid of `hull`: every corner behind every face, and not
    // itself on one of those faces facing the same way (then it is part of that solid's outside, as seen).
    auto inside = [&](std::size_t t, const Hull& hull) {
        Vector3 p[3];
        for (std::size_t k = 0; k < 3; ++k) {
            p[k] = mesh_.vertices[mesh_.indices[t + k]].position;
            if (p[k].x < hull.low.x - kOnFace || p[k].y < hull.low.y - kOnFace ||
                p[k].z < hull.low.z - kOnFace || p[k].x > hull.high.x + kOnFace ||
                p[k].y > hull.high.y + kOnFace || p[k].z > hull.high.z + kOnFace)
                return false;
        }
        const Vector3 turn = OutOf(mesh_, t);
        for (const Plane& plane : hull.planes) {
            bool onFace = true;
            for (const Vector3& corner : p) {
                const float out = Vector3::Dot(plane.normal, corner) - plane.offset;
                if (out > kOnFace)
                    return false;
                onFace = onFace && out > -kOnFace;
            }
            if (onFace && Vector3::Dot(turn, plane.normal) > 0)
                return false;
        }
        return true;
    };
    std::vector<bool> hidden(mesh_.indices.size() / 3, false);
    for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3)
        for (std::size_t s = 0; s < solids_.size(); ++s)
            if ((t < solids_[s].first || t >= solids_[s].end) && inside(t, hulls[s])) {
                hidden[t / 3] = true;
                break;
            }
    // The kept triangles, each part keeping its own.
    std::vector<std::uint32_t> parts = mesh_.subMeshCounts;
    if (parts.empty())
        parts.push_back(static_cast<std::uint32_t>(mesh_.indices.size()));
    std::vector<std::uint32_t> kept;
    std::size_t t = 0;
    for (std::uint32_t& count : parts) {
        const std::size_t end = t + count;
        const std::size_t before = kept.size();
        for (; t < end; t += 3)
            if (!hidden[t / 3])
                kept.insert(kept.end(), {mesh_.indices[t], mesh_.indices[t + 1], mesh_.indices[t + 2]});
        count = static_cast<std::uint32_t>(kept.size() - before);
    }
    mesh_.indices = std::move(kept);
    if (!mesh_.subMeshCounts.empty())
        mesh_.subMeshCounts = std::move(parts);
}

std::shared_ptr<const Mesh> MeshBuilder::Build() {
    if (!mesh_.subMeshCounts.empty() && partStart_ < mesh_.indices.size())
        EndPart();
    mesh_.closed = !open_ && !solids_.empty();
    mesh_.convex = mesh_.closed && solids_.size() == 1;
    DropHidden();
    return std::make_shared<const Mesh>(std::move(mesh_));
}

}  // namespace wp
