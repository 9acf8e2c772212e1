// How the atlas packs pictures and texts into a layer: boxes never overlap or leave the page, and boxes of
// many heights fill it (the game's pictures come in a dozen heights).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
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

// Bilinear alpha of `b` at the point `x`, `y` (pixels, y down), past its edge its edge pixels again.
float ReadAlpha(const Bitmap& b, float x, float y) {
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    auto at = [&](int px, int py) {
        px = std::clamp(px, 0, b.width - 1);
        py = std::clamp(py, 0, b.height - 1);
        return static_cast<float>(b.rgba[(static_cast<std::size_t>(py) * static_cast<std::size_t>(b.width) +
                                          static_cast<std::size_t>(px)) *
                                             4 +
                                         3]);
    };
    return (at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx) * (1 - ty) +
           (at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx) * ty;
}

// A picture's reach, and the fan of triangles drawn for it, are what a large see-through picture may leave
// undrawn beyond: every read that shows anything must lie within them, and a picture that is mostly clear
// must reach little of it with few triangles.
struct ReachCase {
    const char* name;
    int width, height;
    // Pixels not clear: inside the disc of `radius` about (`cx`, `cy`) (parts of the size), or along the
    // ray from the middle at `rayAngle` degrees (negative: none).
    float cx, cy, radius, rayAngle;
    float mostShare;  // the fan holds at most this share of the picture
};

class PictureReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(PictureReach, HoldsEveryReadThatShowsSomething) {
    const ReachCase& k = GetParam();
    Bitmap b;
    b.width = k.width;
    b.height = k.height;
    b.rgba.assign(static_cast<std::size_t>(k.width) * static_cast<std::size_t>(k.height) * 4, 0);
    const float w = static_cast<float>(k.width), h = static_cast<float>(k.height);
    for (int y = 0; y < k.height; ++y)
        for (int x = 0; x < k.width; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / w, py = (static_cast<float>(y) + 0.5f) / h;
            const float a = k.rayAngle * 3.14159265f / 180,
                        along = (px - 0.5f) * std::cos(a) + (py - 0.5f) * std::sin(a),
                        across = -(px - 0.5f) * std::sin(a) + (py - 0.5f) * std::cos(a);
            const bool ray = k.rayAngle >= 0 && along > 0 && std::abs(across) < 0.02f;
            if (std::hypot(px - k.cx, py - k.cy) < k.radius || ray)
                b.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(k.width) +
                        static_cast<std::size_t>(x)) *
                           4 +
                       3] = 200;
        }
    const std::vector<float> reach = TextureAtlas::Reach(b);
    ASSERT_EQ(reach.size(), static_cast<std::size_t>(TextureAtlas::kReachSectors));
    const std::vector<TextureAtlas::FanCorner> fan = TextureAtlas::Fan(reach);
    // Whether a point (pixels from the middle) lies in a drawn triangle of the fan, edges included.
    auto inFan = [&](float x, float y) {
        for (std::size_t k = 0; k < fan.size(); ++k) {
            if (!fan[k].filled)
                continue;
            const TextureAtlas::FanCorner& a = fan[k];
            const TextureAtlas::FanCorner& c = fan[(k + 1) % fan.size()];
            const float ab = a.x * y - a.y * x, bc = (c.x - a.x) * (y - a.y) - (c.y - a.y) * (x - a.x),
                        ca = -(c.x * y - c.y * x);
            const float slack = 1e-3f * (std::abs(a.x) + std::abs(a.y) + std::abs(c.x) + std::abs(c.y));
            if (ab >= -slack && bc >= -slack && ca >= -slack)
                return true;
        }
        return false;
    };
    const float sector = 2 * 3.14159265f / static_cast<float>(reach.size());
    // Reads a quarter of a pixel apart over the picture.
    for (float y = 0.125f; y < h; y += 0.25f)
        for (float x = 0.125f; x < w; x += 0.25f) {
            if (ReadAlpha(b, x, y) <= 0)
                continue;
            const float dx = x - w / 2, dy = y - h / 2;
            float angle = std::atan2(dy, dx);
            if (angle < 0)
                angle += 2 * 3.14159265f;
            const auto s = static_cast<std::size_t>(angle / sector) % reach.size();
            ASSERT_LE(std::hypot(dx, dy), reach[s])
                << "a read at " << x << "," << y << " (angle " << s << ")";
            ASSERT_TRUE(inFan(dx, dy)) << "a read at " << x << "," << y << " lies outside the fan";
        }
    // Few triangles, and little more than what shows.
    float area = 0;
    int triangles = 0;
    for (std::size_t k = 0; k < fan.size(); ++k)
        if (fan[k].filled) {
            const TextureAtlas::FanCorner& a = fan[k];
            const TextureAtlas::FanCorner& c = fan[(k + 1) % fan.size()];
            area += std::abs(a.x * c.y - a.y * c.x) / 2;
            ++triangles;
        }
    EXPECT_LE(area, k.mostShare * w * h);
    EXPECT_LE(triangles, 72);
}

INSTANTIATE_TEST_SUITE_P(Pictures, PictureReach,
                         ::testing::Values(ReachCase{"AllClear", 32, 32, 0.5f, 0.5f, 0, -1, 0},
                                           ReachCase{"SmallDiscInTheMiddle", 64, 64, 0.5f, 0.5f, 0.2f, -1,
                                                     0.2f},
                                           ReachCase{"DotOffTheMiddle", 64, 48, 0.8f, 0.3f, 0.05f, -1, 0.1f},
                                           ReachCase{"DotInACorner", 40, 40, 0.02f, 0.98f, 0.03f, -1, 0.1f},
                                           ReachCase{"OneRay", 128, 128, 0.5f, 0.5f, 0.05f, 30, 0.1f},
                                           ReachCase{"RayAlongTheFirstAngle", 96, 96, 0.5f, 0.5f, 0, 0, 0.1f},
                                           ReachCase{"Wide", 200, 50, 0.5f, 0.5f, 0.3f, 200, 1.0f}),
                         [](const auto& info) { return info.param.name; });

// A plain core is drawn as a fill of its one colour: every pixel a read inside it mixes must be that colour.
TEST(PlainCore, IsFoundOnlyWhereEveryPixelReadInsideTheCoreIsOneColour) {
    struct Case {
        const char* name;
        int x, y;  // a pixel of another colour; -1: none
        bool plain;
    };
    // A 64 x 64 picture whose core is the middle 32 x 32.
    const std::array<float, 4> core{0.25f, 0.25f, 0.5f, 0.5f};
    for (const Case& k : {Case{"OneColour", -1, -1, true}, Case{"OffColourInside", 40, 30, false},
                          Case{"OffColourBesideTheEdge", 15, 30, false},
                          Case{"OffColourTwoPixelsOut", 14, 30, true}, Case{"OffColourFarOut", 2, 2, true}}) {
        Bitmap b;
        b.width = b.height = 64;
        b.rgba.resize(64 * 64 * 4);
        for (std::size_t i = 0; i < b.rgba.size(); i += 4) {
            b.rgba[i] = 250;
            b.rgba[i + 1] = 240;
            b.rgba[i + 2] = 230;
            b.rgba[i + 3] = 255;
        }
        if (k.x >= 0)
            b.rgba[(static_cast<std::size_t>(k.y) * 64 + static_cast<std::size_t>(k.x)) * 4 + 1] = 10;
        std::array<std::uint8_t, 4> colour{};
        EXPECT_EQ(TextureAtlas::PlainCore(b, core, colour), k.plain) << k.name;
        if (k.plain) {
            EXPECT_EQ(colour, (std::array<std::uint8_t, 4>{250, 240, 230, 255})) << k.name;
        }
    }
}

// A smaller level: each pixel the rounded mean of the two by two above it, the last row and column read
// again where the size is odd (and a single pixel across stays one).
TEST(AtlasLevels, EachPixelIsTheMeanOfTheFourAboveIt) {
    for (auto [w, h] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 3}, std::pair{5, 2}, std::pair{1, 7},
                        std::pair{8, 3}}) {
        Bitmap b;
        b.width = w;
        b.height = h;
        for (int i = 0; i < w * h * 4; ++i)
            b.rgba.push_back(static_cast<std::uint8_t>(i * 37 % 251));
        const Bitmap half = TextureAtlas::HalfSize(b);
        ASSERT_EQ(half.width, std::max(1, w / 2));
        ASSERT_EQ(half.height, std::max(1, h / 2));
        auto at = [&](int x, int y, int c) {
            return int{
                b.rgba[static_cast<std::size_t>((std::min(y, h - 1) * w + std::min(x, w - 1)) * 4 + c)]};
        };
        for (int y = 0; y < half.height; ++y)
            for (int x = 0; x < half.width; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_EQ(half.rgba[static_cast<std::size_t>((y * half.width + x) * 4 + c)],
                              (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                               at(2 * x + 1, 2 * y + 1, c) + 2) /
                                  4)
                        << w << "x" << h << " at " << x << "," << y << " channel " << c;
    }
}

}  // namespace
}  // namespace wp::desktop
#endif
