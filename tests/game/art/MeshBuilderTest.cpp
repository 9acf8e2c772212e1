// The props' and figures' meshes: every solid closed and turned outwards, and the faces that lie inside
// another solid of the mesh (never seen, as the meshes are drawn opaque) left out, no others.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "game/art/MeshBuilder.h"

namespace wp {
namespace {

using Corner = std::tuple<long, long, long>;

Corner CornerOf(Vector3 p) {
    auto q = [](float v) { return std::lround(v * 1e4f); };
    return {q(p.x), q(p.y), q(p.z)};
}

Vector3 PositionOf(const Mesh& mesh, std::size_t index) {
    return mesh.vertices[mesh.indices[index]].position;
}

// Every edge of the mesh's triangles, by the places of its ends, met once each way: no crack, no face
// turned the other way round.
void ExpectClosed(const Mesh& mesh) {
    std::map<std::pair<Corner, Corner>, int> edges;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        for (std::size_t k = 0; k < 3; ++k)
            ++edges[{CornerOf(PositionOf(mesh, t + k)), CornerOf(PositionOf(mesh, t + (k + 1) % 3))}];
    for (const auto& [edge, count] : edges) {
        const auto back = edges.find({edge.second, edge.first});
        EXPECT_EQ(count, 1) << "an edge met more than once one way";
        EXPECT_TRUE(back != edges.end() && back->second == count) << "an edge with one side only";
    }
}

// A convex solid's triangles all have area and face away from its middle (the axes are left-handed: seen
// from outside, a front face turns counter-clockwise, its cross product pointing in).
void ExpectTurnedOut(const Mesh& mesh, Vector3 middle) {
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3 a = PositionOf(mesh, t), b = PositionOf(mesh, t + 1), c = PositionOf(mesh, t + 2);
        const Vector3 out = Vector3::Cross(c - a, b - a);
        ASSERT_GT(out.Magnitude(), 1e-7f) << "triangle " << t / 3 << " has no area";
        EXPECT_GT(Vector3::Dot(out, (a + b + c) * (1.0f / 3) - middle), 0) << "triangle " << t / 3;
    }
}

struct SolidCase {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    Vector3 middle;
    std::size_t triangles;
};
void PrintTo(const SolidCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshBuilderSolid : public ::testing::TestWithParam<SolidCase> {};

TEST_P(MeshBuilderSolid, IsClosedTurnedOutwardsAndHasNoEmptyTriangle) {
    MeshBuilder builder("solid");
    GetParam().add(builder);
    const auto mesh = builder.Build();
    EXPECT_TRUE(mesh->closed);
    EXPECT_TRUE(mesh->convex);
    EXPECT_EQ(mesh->indices.size(), 3 * GetParam().triangles);
    ExpectClosed(*mesh);
    ExpectTurnedOut(*mesh, GetParam().middle);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderSolid,
    ::testing::Values(SolidCase{"Box",
                                [](MeshBuilder& m) {
                                    m.Box({1, 2, 3}, {0.4f, 0.2f, 0.6f});
                                },
                                {1, 2, 3},
                                12},
                      // Sides, then each cap in (sides - 2).
                      SolidCase{"Hexagonal",
                                [](MeshBuilder& m) {
                                    m.Prism({0, 1, 0}, 0.5f, {0.1f, 0.1f}, {0.2f, 0.2f}, 6);
                                },
                                {0, 1.25f, 0},
                                12 + 2 * 4},
                      SolidCase{"UnevenDecagonal",
                                [](MeshBuilder& m) {
                                    m.Prism({0, 0.3f, 0}, 0.32f, {0.32f, 0.26f}, {0.22f, 0.15f}, 10);
                                },
                                {0, 0.46f, 0},
                                20 + 2 * 8},
                      // Two triangles a quad, one where a quad narrows to a pole.
                      SolidCase{"Ball",
                                [](MeshBuilder& m) {
                                    m.Ball({0, 1.33f, 0}, {0.17f, 0.19f, 0.17f}, 5, 8);
                                },
                                {0, 1.33f, 0},
                                2 * 5 * 8 - 2 * 8},
                      SolidCase{"SmallBall",
                                [](MeshBuilder& m) {
                                    m.Ball({0.3f, 0.6f, 0}, {0.05f, 0.06f, 0.05f}, 3, 6);
                                },
                                {0.3f, 0.6f, 0},
                                2 * 3 * 6 - 2 * 6}),
    [](const auto& info) { return info.param.name; });

struct HiddenCase {
    std::string name;
    std::function<void(MeshBuilder&)> add;
    std::vector<std::uint32_t> keptPerPart;  // triangles
};
void PrintTo(const HiddenCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshBuilderHidden : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(MeshBuilderHidden, LeavesOutExactlyTheFacesInsideAnotherSolid) {
    MeshBuilder builder("hidden");
    GetParam().add(builder);
    const auto mesh = builder.Build();
    std::vector<std::uint32_t> kept;
    if (mesh->subMeshCounts.empty())
        kept.push_back(static_cast<std::uint32_t>(mesh->indices.size() / 3));
    std::uint32_t sum = 0;
    for (std::uint32_t count : mesh->subMeshCounts) {
        EXPECT_EQ(count % 3, 0u);
        kept.push_back(count / 3);
        sum += count;
    }
    if (!mesh->subMeshCounts.empty()) {
        EXPECT_EQ(sum, mesh->indices.size()) << "the parts no longer cover the triangles";
    }
    EXPECT_EQ(kept, GetParam().keptPerPart);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MeshBuilderHidden,
    ::testing::Values(
        HiddenCase{"BoxInsideABox",
                   [](MeshBuilder& m) {
                       m.Box({}, {1, 1, 1}).Box({}, {0.5f, 0.5f, 0.5f});
                   },
                   {12}},
        HiddenCase{"BallInsideABox",
                   [](MeshBuilder& m) {
                       m.Box({}, {1, 1, 1}).Ball({0.1f, 0, 0}, {0.3f, 0.3f, 0.3f});
                   },
                   {12}},
        // Where two boxes meet face to face, both faces lie inside the other box's closure.
        HiddenCase{"BoxesFaceToFace",
                   [](MeshBuilder& m) {
                       m.Box({-0.5f, 0, 0}, {1, 1, 1}).Box({0.5f, 0, 0}, {1, 1, 1});
                   },
                   {20}},
        // Neither lies wholly inside the other: a face partly outside is seen.
        HiddenCase{"OverlappingBoxes",
                   [](MeshBuilder& m) {
                       m.Box({}, {1, 1, 1}).Box({0.4f, 0.4f, 0}, {0.5f, 0.5f, 0.5f});
                   },
                   {24}},
        // The inner box's top lies in the outer box's top, facing the same way: part of what is seen.
        HiddenCase{"InnerBoxFlushWithTheTop",
                   [](MeshBuilder& m) {
                       m.Box({}, {1, 1, 1}).Box({0, 0.25f, 0}, {0.5f, 0.5f, 0.5f});
                   },
                   {14}},
        // A flat piece on a face is seen; one inside the box is not.
        HiddenCase{"QuadOnAFace",
                   [](MeshBuilder& m) {
                       m.Box({0, 0, 0.5f}, {1, 1, 1}).Quad({0, 0, 0}, {0.4f, 0.4f});
                   },
                   {14}},
        HiddenCase{"QuadInside",
                   [](MeshBuilder& m) {
                       m.Box({0, 0, 0.5f}, {1, 1, 1}).Quad({0, 0, 0.5f}, {0.4f, 0.4f});
                   },
                   {12}},
        // A limb's end in the body: the cap goes, the sides that stand out stay.
        HiddenCase{"PrismEndInABox",
                   [](MeshBuilder& m) {
                       m.Box({0, 0.88f, 0}, {0.38f, 0.52f, 0.22f})
                           .Prism({0.11f, 0.04f, 0}, 0.58f, {0.065f, 0.065f}, {0.085f, 0.085f}, 6);
                   },
                   {12 + 12 + 4}},
        // Each part keeps its own count: the hidden box of the first part leaves it empty.
        HiddenCase{"AcrossParts",
                   [](MeshBuilder& m) {
                       m.Box({}, {0.5f, 0.5f, 0.5f})
                           .EndPart()
                           .Box({}, {1, 1, 1})
                           .EndPart()
                           .Box({3, 0, 0}, {1, 1, 1});
                   },
                   {0, 12, 12}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wp
