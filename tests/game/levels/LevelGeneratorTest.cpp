/*
 * Checks how LevelGenerator turns the saved progress into cards on the stage. Generate picks a
 * level index from the save, takes its codes from LevelData, shuffles them unless the index is 0,
 * and hands the placed cards to the CardManager. The layout comes from SetBaseData, which chooses
 * columns, scale and spacing by card count. The fixture supplies a fresh save, the templates and
 * an initialised manager, all of which have to be in place before Generate runs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameScene.h"
#include "game/stage/Player.h"
#include "platform/Engine.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

using ClothesType = CardManager::ClothesType;
using Codes = std::vector<std::int32_t>;

// The id is the remainder by 100, but the kind changes only above each hundred: 200 is still Tops
// with id 0, and 201 is the first Bottoms code. Exact hundreds don't occur in the catalogue.
TEST(CardCodeTest, DecodesKindAndIdAtTheBoundaries) {
    struct Case {
        std::int32_t code;
        ClothesType type;
        std::int32_t id;
    };
    const Case cases[] = {
        {100, ClothesType::None, 0},    {101, ClothesType::Tops, 1},    {200, ClothesType::Tops, 0},
        {201, ClothesType::Bottoms, 1}, {300, ClothesType::Bottoms, 0}, {301, ClothesType::Shoes, 1},
        {307, ClothesType::Shoes, 7},   {0, ClothesType::None, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LevelGenerator::GetClothesType(c.code), c.type) << c.code;
        EXPECT_EQ(LevelGenerator::GetId(c.code), c.id) << c.code;
    }
}

class LevelGeneratorTest : public test::CardStageTest {
protected:
    // The generator and manager references are bound in declaration order to components created
    // through the engine; the fixture doesn't own them.
    LevelGeneratorTest()
        : generator(engine.CreateObject("GameSystem").AddComponent<LevelGenerator>()),
          manager(engine.CreateObject("CardManager").AddComponent<CardManager>()) {
        SaveDataManager::saveData = std::make_unique<SaveData>();
        generator.cardTemplate = GameScene::CardTemplate(engine.resources);
        generator.playerTemplates = {GameScene::PlayerTemplate(engine.resources)};
        manager.Init();
    }

    // Rebuilds the codes from the dealt cards, the reverse of decoding: Tops with id 1 gives 1 *
    // 100 + 1 = 101. This relies on the enum values Tops 1, Bottoms 2 and Shoes 3.
    Codes DealtCodes() const {
        Codes out;
        for (const auto& c : manager.cards)
            out.push_back(static_cast<int>(c->clothesType) * 100 + c->id);
        return out;
    }

    LevelGenerator& generator;
    CardManager& manager;
};

// The counts lie on both sides of each change of layout. Four columns hold 8 cards in two rows; a
// ninth opens a third row, so startY rises from -0.25 to 0.15. The same happens at 16 cards with
// five columns.
TEST_F(LevelGeneratorTest, LayoutDependsOnTheCardCount) {
    struct Case {
        int count, columns;
        float scale, startX, intervalX, startY, intervalY;
    };
    const Case cases[] = {
        {6, 3, 1.0f, -1.3f, 1.3f, -0.5f, 1.75f},           {7, 4, 0.8f, -1.5f, 1.0f, -0.25f, 1.4f},
        {8, 4, 0.8f, -1.5f, 1.0f, -0.25f, 1.4f},           {9, 4, 0.8f, -1.5f, 1.0f, 0.15f, 1.4f},
        {12, 4, 0.8f, -1.5f, 1.0f, 0.15f, 1.4f},           {13, 5, 0.65f, -1.575f, 0.7875f, -0.0625f, 1.12f},
        {15, 5, 0.65f, -1.575f, 0.7875f, -0.0625f, 1.12f}, {16, 5, 0.65f, -1.575f, 0.7875f, 0.2625f, 1.12f},
        {20, 5, 0.65f, -1.575f, 0.7875f, 0.2625f, 1.12f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        generator.SetBaseData(c.count);
        EXPECT_EQ(generator.columnCount, c.columns);
        EXPECT_EQ(generator.cardScale, (Vector3{c.scale, c.scale, c.scale}));
        EXPECT_EQ(generator.startX, c.startX);
        EXPECT_EQ(generator.intervalX, c.intervalX);
        EXPECT_EQ(generator.startY, c.startY);
        EXPECT_EQ(generator.intervalY, c.intervalY);
    }
    generator.SetBaseData(21);
    EXPECT_EQ(generator.columnCount, 5) << "beyond 20 cards the last values stay";
}

TEST_F(LevelGeneratorTest, FirstLevelIsDealtInCatalogueOrderWithEachPairInAColumn) {
    generator.Generate(manager);
    EXPECT_EQ(generator.achievedLevel, 0);
    EXPECT_EQ(DealtCodes(), (Codes{201, 101, 301, 201, 101, 301}));
    EXPECT_EQ(manager.allMatchedCount, 3);
    // Cards fill the rows from left to right. Card 3 starts the second row at y = -0.5 - 1.75 =
    // -2.25, below card 0, and both have code 201.
    const Vector3 expected[] = {{-1.3f, -0.5f, -0.1f},  {0, -0.5f, -0.1f},  {1.3f, -0.5f, -0.1f},
                                {-1.3f, -2.25f, -0.1f}, {0, -2.25f, -0.1f}, {1.3f, -2.25f, -0.1f}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(manager.cards[i]->pos.x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(manager.cards[i]->pos.y, expected[i].y, 1e-5f) << i;
        EXPECT_FLOAT_EQ(manager.cards[i]->pos.z, -0.1f) << i;
    }
    ASSERT_TRUE(generator.GetPlayer());
    EXPECT_EQ(generator.GetPlayer()->transform().position(), (Vector3{-1, 1.04f, 1.5f}));
    // Compares by angle, because rounding, or a quaternion and its negative for the same rotation,
    // would upset an exact comparison.
    EXPECT_LT(Quaternion::Angle(generator.GetPlayer()->transform().rotation(), Quaternion::Euler(0, 180, 0)),
              0.01f);
}

TEST_F(LevelGeneratorTest, TenCardsLeaveTwoInTheThirdRow) {
    SaveDataManager::saveData->achievedLevel = 9;
    generator.Generate(manager);
    ASSERT_EQ(manager.cards.size(), 10u);
    EXPECT_EQ(manager.allMatchedCount, 5);
    // With four columns, cards 8 and 9 are the first two of the third row: x is -1.5 and -1.5 +
    // 1.0 = -0.5, and y is two intervals below startY.
    EXPECT_NEAR(manager.cards[8]->pos.x, -1.5f, 1e-5f);
    EXPECT_NEAR(manager.cards[9]->pos.x, -0.5f, 1e-5f);
    EXPECT_NEAR(manager.cards[8]->pos.y, 0.15f - 2 * 1.4f, 1e-5f);
    EXPECT_NEAR(manager.cards[9]->pos.y, -2.65f, 1e-5f);
    EXPECT_EQ(manager.cards[0]->transform().localScale(), (Vector3{0.8f, 0.8f, 0.8f}));
}

TEST_F(LevelGeneratorTest, ShuffleSwapsEachEntryWithOneDrawnFromTheWholeArray) {
    SaveDataManager::saveData->achievedLevel = 99;
    engine.random.Seed(7);
    // A second generator with the same seed yields the same numbers, so the test can repeat the
    // shuffle on its own copy of the level.
    Random replay(0);
    replay.Seed(7);
    generator.Generate(manager);
    Codes expected = LevelData::GetLevel(99);
    // The order of the draws matters: one for each index, going upwards, from 0 to 19 and not just
    // from the entries still to come. A different shuffle would give another deal for the same
    // seed.
    for (int i = 0; i < 20; ++i)
        std::swap(expected[static_cast<std::size_t>(i)],
                  expected[static_cast<std::size_t>(replay.Range(0, 20))]);
    EXPECT_EQ(generator.targetLevelData, expected);
    EXPECT_EQ(DealtCodes(), expected);
    EXPECT_NE(expected, LevelData::GetLevel(99)) << "seed 7 should move something";
    // Equal next values mean both generators have advanced equally far, so Generate drew no other
    // numbers from engine.random.
    EXPECT_EQ(engine.random.NextU32(), replay.NextU32()) << "exactly one draw per entry";
}

TEST_F(LevelGeneratorTest, PastTheCatalogueTheSavedRandomLevelIsDealt) {
    struct Case {
        std::int32_t achieved, random;
        bool shuffled;
    };
    // Both progress values are past the last index, 99, so randomLevel decides. The second case
    // picks level 0, which stays unshuffled even for a player at 250: the index dealt counts, not
    // the progress.
    for (const Case c : {Case{100, 37, true}, Case{250, 0, false}}) {
        SCOPED_TRACE(c.achieved);
        manager.Init();
        SaveDataManager::saveData->achievedLevel = c.achieved;
        SaveDataManager::saveData->randomLevel = c.random;
        generator.Generate(manager);
        EXPECT_EQ(generator.achievedLevel, c.random);
        Codes dealt = DealtCodes();
        Codes tabled = LevelData::GetLevel(c.random);
        EXPECT_EQ(dealt == tabled, !c.shuffled) << "only the first catalogue level keeps its order";
        // Sorting removes the effect of the shuffle and leaves a check that the same cards were
        // dealt, pairs included.
        std::sort(dealt.begin(), dealt.end());
        std::sort(tabled.begin(), tabled.end());
        EXPECT_EQ(dealt, tabled);
    }
}

// Progress of 120 makes the generator use randomLevel, and 4000 has no level. It must then deal
// level startRandomLevelRange and log one line, instead of laying out an empty stage.
TEST_F(LevelGeneratorTest, ADamagedSaveStillDealsAPlayableLevel) {
    SaveDataManager::saveData->achievedLevel = 120;
    SaveDataManager::saveData->randomLevel = 4000;
    // Counted just before Generate, so lines logged during the setup don't affect the result.
    const auto logged = engine.log.count();
    generator.Generate(manager);
    EXPECT_EQ(generator.achievedLevel, p.startRandomLevelRange);
    EXPECT_EQ(manager.cards.size(), LevelData::GetLevel(p.startRandomLevelRange).size());
    EXPECT_EQ(engine.log.LinesSince(logged).size(), 1u);
}

}  // namespace
}  // namespace wp
