// How the atlas packs pictures and texts into a layer: boxes never overlap or leave the page, and boxes of
// many heights fill it (the game's pictures come in a dozen heights).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#ifndef WP_NO_DESKTOP
#include "platform/desktop/TextureAtlas.h"

namespace wp::desktop {
namespace {

struct Box {
    int x, y, w, h;
};

bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// `count` boxes of `w` × `h`, in order of the list.
struct BoxRun {
    int count, w, h;
};

struct Packing {
    const char* name;
    std::vector<BoxRun> boxes;
};

class AtlasPacking : public ::testing::TestWithParam<Packing> {};

TEST_P(AtlasPacking, EveryBoxFitsInsideThePageAndOverlapsNoOther) {
    constexpr int kPage = 1024;
    SkylinePacker packer(kPage, kPage);
    std::vector<Box> placed;
    for (const BoxRun& run : GetParam().boxes)
        for (int i = 0; i < run.count; ++i) {
            Box b{0, 0, run.w, run.h};
            ASSERT_TRUE(packer.Place(b.w, b.h, b.x, b.y))
                << "box " << placed.size() << " (" << b.w << "x" << b.h << ") found no room";
            EXPECT_GE(b.x, 0);
            EXPECT_GE(b.y, 0);
            EXPECT_LE(b.x + b.w, kPage);
            EXPECT_LE(b.y + b.h, kPage);
            for (const Box& other : placed)
                ASSERT_FALSE(Overlap(b, other)) << "box " << placed.size() << " at " << b.x << "," << b.y;
            placed.push_back(b);
        }
}

// Sets that take half to three quarters of the page; the first is most of the shop's pictures with their
// borders, which a row per height could not fit in one page.
INSTANTIATE_TEST_SUITE_P(Sets, AtlasPacking,
                         ::testing::Values(Packing{"ShopPictures",
                                                   {{1, 16, 16},
                                                    {4, 264, 264},
                                                    {1, 56, 56},
                                                    {20, 136, 136},
                                                    {4, 104, 104},
                                                    {1, 72, 72},
                                                    {1, 180, 180},
                                                    {1, 184, 184}}},
                                           Packing{"TallThenWide",
                                                   {{6, 100, 400}, {10, 400, 40}, {30, 60, 60}}},
                                           Packing{"Texts", {{40, 300, 24}, {30, 120, 48}, {6, 500, 64}}}),
                         [](const auto& info) { return info.param.name; });

TEST(AtlasPackingPage, RefusesWhatCannotFitAndStartsAgainFromTheTopOnceCleared) {
    SkylinePacker packer(256, 256);
    int x = 0, y = 0;
    EXPECT_FALSE(packer.Place(257, 10, x, y));
    EXPECT_FALSE(packer.Place(10, 257, x, y));
    EXPECT_FALSE(packer.Place(0, 10, x, y));
    ASSERT_TRUE(packer.Place(256, 200, x, y));
    EXPECT_FALSE(packer.Place(256, 57, x, y)) << "the page is full below the first box";
    ASSERT_TRUE(packer.Place(100, 56, x, y));
    EXPECT_EQ(y, 200);
    packer.Clear();
    ASSERT_TRUE(packer.Place(256, 256, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A picture's opaque core is what a later see-through picture under it may leave undrawn: every pixel it
// holds, and every pixel a filtered or smaller-level read near its edge mixes in, must be opaque.
struct CoreCase {
    const char* name;
    int side;
    int radius;    // clear rounded corners of this radius (0: square)
    int holeSide;  // a clear square this big in the middle (0: none)
    bool found;
};

class OpaqueCore : public ::testing::TestWithParam<CoreCase> {};

TEST_P(OpaqueCore, HoldsOnlyPixelsWhoseReadsAreOpaque) {
    const CoreCase& k = GetParam();
    Bitmap b;
    b.width = b.height = k.side;
    b.rgba.assign(static_cast<std::size_t>(k.side) * static_cast<std::size_t>(k.side) * 4, 255);
    auto clearAt = [&](int x, int y) {
        b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(k.side) +
                static_cast<std::size_t>(x)) *
                   4 +
               3] = 0;
    };
    for (int y = 0; y < k.side; ++y)
        for (int x = 0; x < k.side; ++x) {
            const int dx = std::max({k.radius - x, x - (k.side - 1 - k.radius), 0}),
                      dy = std::max({k.radius - y, y - (k.side - 1 - k.radius), 0});
            const int mid = k.side / 2;
            if (dx * dx + dy * dy > k.radius * k.radius ||
                (k.holeSide > 0 && std::abs(x - mid) < k.holeSide / 2 && std::abs(y - mid) < k.holeSide / 2))
                clearAt(x, y);
        }
    const std::array<float, 4> core = TextureAtlas::OpaqueCore(b);
    ASSERT_EQ(core[2] > 0 && core[3] > 0, k.found);
    if (!k.found)
        return;
    const float side = static_cast<float>(k.side);
    const int x0 = static_cast<int>(core[0] * side), y0 = static_cast<int>(core[1] * side),
              x1 = static_cast<int>((core[0] + core[2]) * side),
              y1 = static_cast<int>((core[1] + core[3]) * side);
    EXPECT_GE(x1 - x0, k.side / 2) << "most of the middle";
    constexpr int kReach = TextureAtlas::kBorder + 1;
    for (int y = std::max(0, y0 - kReach); y < std::min(k.side, y1 + kReach); ++y)
        for (int x = std::max(0, x0 - kReach); x < std::min(k.side, x1 + kReach); ++x)
            ASSERT_EQ(b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(k.side) +
                              static_cast<std::size_t>(x)) *
                                 4 +
                             3],
                      255)
                << "pixel " << x << "," << y << " is read for the core " << x0 << "," << y0 << "-" << x1
                << "," << y1;
}

INSTANTIATE_TEST_SUITE_P(Pictures, OpaqueCore,
                         ::testing::Values(CoreCase{"Square", 64, 0, 0, true},
                                           CoreCase{"RoundedPanel", 128, 24, 0, true},
                                           CoreCase{"ClearMiddle", 64, 0, 8, false},
                                           CoreCase{"TooSmall", 3, 0, 0, false}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace wp::desktop
#endif
