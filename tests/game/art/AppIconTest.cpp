// The icon a launcher cuts to a shape of its own: the whole square painted, and nothing of the cards outside
// the middle circle that every launcher's mask keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "game/art/GameArt.h"

namespace wp {
namespace {

TEST(AppIconTest, MaskableIconFillsTheSquareAndKeepsTheCardsInTheSafeCircle) {
    for (int size : {48, 192, 512}) {
        SCOPED_TRACE(size);
        const auto icon = GameArt::MaskableAppIcon(size);
        ASSERT_EQ(icon->width, size);
        ASSERT_EQ(icon->height, size);
        auto at = [&](int x, int y) { return &icon->rgba[(static_cast<std::size_t>(y) * size + x) * 4]; };
        int outsideDiffering = 0, insideDiffering = 0, transparent = 0;
        for (int y = 0; y < size; ++y) {
            // The tile shades from top to bottom only: a row's left edge is the tile's colour of that row.
            const std::uint8_t* tile = at(0, y);
            for (int x = 0; x < size; ++x) {
                const std::uint8_t* px = at(x, y);
                if (px[3] != 255)
                    ++transparent;
                const bool differs = std::abs(px[0] - tile[0]) > 2 || std::abs(px[1] - tile[1]) > 2 ||
                                     std::abs(px[2] - tile[2]) > 2;
                const float dx = (x + 0.5f) / size - 0.5f, dy = (y + 0.5f) / size - 0.5f;
                (std::hypot(dx, dy) > 0.4f ? outsideDiffering : insideDiffering) += differs ? 1 : 0;
            }
        }
        EXPECT_EQ(transparent, 0);
        EXPECT_EQ(outsideDiffering, 0);
        // The cards are there: a good part of the circle is not tile.
        EXPECT_GT(insideDiffering, size * size / 5);
    }
}

}  // namespace
}  // namespace wp
