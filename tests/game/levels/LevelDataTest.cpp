/*
 * Checks the built-in level catalogue served by LevelData::GetLevel. A level is a list of card
 * codes, with the clothes kind in the hundreds and the id in the last two digits. The tests pin
 * the first and last level, the empty result outside the catalogue, and the rules that let a level
 * be completed: valid codes, each present exactly twice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "game/levels/LevelData.h"

namespace wp {
namespace {

using Codes = std::vector<std::int32_t>;

TEST(LevelDataTest, FirstAndLastLevelsAreAsTabled) {
    EXPECT_EQ(LevelData::GetLevel(0), (Codes{201, 101, 301, 201, 101, 301}));
    EXPECT_EQ(LevelData::GetLevel(99), (Codes{302, 302, 102, 102, 202, 202, 306, 306, 106, 106,
                                              206, 206, 304, 304, 104, 104, 204, 204, 307, 307}));
}

TEST(LevelDataTest, EachCallHandsOutAFreshArray) {
    // Changes to the returned array must not reach the table, because LevelGenerator shuffles the
    // levels it deals.
    Codes first = LevelData::GetLevel(5);
    std::reverse(first.begin(), first.end());
    first[0] = 999;
    EXPECT_EQ(LevelData::GetLevel(5), (Codes{206, 206, 306, 306, 106, 106, 204, 204}));
}

TEST(LevelDataTest, IndexesOutsideTheCatalogueHaveNoLevel) {
    for (std::int32_t index : {-1, LevelData::lastLevelNumber, 1000})
        EXPECT_TRUE(LevelData::GetLevel(index).empty());
}

// Whole-catalogue properties that a mistyped entry would break.
TEST(LevelDataTest, EveryLevelIsCompletableWithValidPairs) {
    std::map<std::size_t, int> levelsByCount;
    for (std::int32_t level = 0; level < LevelData::lastLevelNumber; ++level) {
        SCOPED_TRACE(level);
        const Codes codes = LevelData::GetLevel(level);
        ++levelsByCount[codes.size()];
        std::map<std::int32_t, int> occurrences;
        std::set<std::int32_t> kinds;
        for (std::int32_t code : codes) {
            // Code 206 is kind 2 with id 6; kinds run from 1 to 3 and ids from 1 to 7.
            EXPECT_TRUE(code % 100 >= 1 && code % 100 <= 7 && code / 100 >= 1 && code / 100 <= 3) << code;
            ++occurrences[code];
            kinds.insert(code / 100);
        }
        for (auto [code, n] : occurrences)
            EXPECT_EQ(n, 2) << code;
        EXPECT_EQ(kinds.size(), 3u);
        // Level 0 is exempt: it is tabled in dealing order, with the two 201 cards three places
        // apart.
        if (level > 0) {
            for (std::size_t i = 0; i + 1 < codes.size(); i += 2)
                EXPECT_EQ(codes[i], codes[i + 1]) << i;
        }
    }
    // The level counts add up to 100, the whole catalogue: 2 + 49 + 20 + 16 + 7 + 3 + 3.
    EXPECT_EQ(levelsByCount,
              (std::map<std::size_t, int>{{6, 2}, {8, 49}, {10, 20}, {12, 16}, {14, 7}, {18, 3}, {20, 3}}));
}

TEST(LevelDataTest, SharedContentLevelsAgree) {
    for (auto [a, b] :
         std::vector<std::pair<int, int>>{{3, 45}, {6, 48}, {6, 90}, {11, 53}, {13, 55}, {21, 63}, {43, 85}})
        EXPECT_EQ(LevelData::GetLevel(a), LevelData::GetLevel(b)) << a << " and " << b;
}

}  // namespace
}  // namespace wp
