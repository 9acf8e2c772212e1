/*
 * Checks the row of hearts on the test stage: how they appear, in which order they go and when a
 * lost one shrinks. The count and the active flags change at the call, while the scale follows
 * later through tweens, so the tests read the former at once and move the clock for the latter.
 */
#include <gtest/gtest.h>

#include "game/scenes/GameScene.h"
#include "game/stage/Heart.h"
#include "game/stage/LifeManager.h"
#include "platform/Engine.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

class LifeManagerTest : public test::CardStageTest {
protected:
    LifeManagerTest() : lives(GameScene::BuildLives(engine.CreateObject("Hearts"))) {
        // Copies the order of `lives.hearts` before Init() runs, so the tests' indices stay tied
        // to it.
        for (const auto& h : lives.hearts)
            sceneOrder.push_back(h.get());
    }
    float ScaleOf(int sceneIndex) const {
        return sceneOrder[static_cast<std::size_t>(sceneIndex)]->hart->transform().localScale().x;
    }

    LifeManager& lives;
    std::vector<Heart*> sceneOrder;
};

TEST_F(LifeManagerTest, HeartsAppearOneAfterAnotherInSceneOrder) {
    Mark();
    lives.Init();
    EXPECT_EQ(lives.activeHeartCount, 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        // Hearts start a tenth of a second apart: at 0.3 the fourth is active and the fifth is not
        // yet.
        AdvanceTo(0.1 * i);
        EXPECT_TRUE(sceneOrder[static_cast<std::size_t>(i)]->isActive);
        if (i + 1 < 5) {
            EXPECT_FALSE(sceneOrder[static_cast<std::size_t>(i + 1)]->isActive);
        }
    }
    AdvanceTo(0.2 + p.heartInitTime / 2);
    EXPECT_LT(ScaleOf(2), 0.05f) << "in-back easing dips before it grows";
    // The last heart starts at 0.4, so all have reached full size once its own heartInitTime has
    // passed.
    AdvanceTo(0.4 + p.heartInitTime);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(ScaleOf(i), 1) << i;
}

TEST_F(LifeManagerTest, HeartsGoFromTheLastInSceneOrderAndTheFirstComesBack) {
    lives.Init();
    host.Advance(1);
    const int expectedLost[] = {4, 3, 2, 1, 0};
    for (int n = 0; n < 5; ++n) {
        lives.LessHeart();
        EXPECT_EQ(lives.activeHeartCount, 4 - n);
        EXPECT_FALSE(sceneOrder[static_cast<std::size_t>(expectedLost[n])]->isActive) << n;
    }
    // A sixth loss finds the count at zero and must leave it there instead of going negative.
    lives.LessHeart();
    EXPECT_EQ(lives.activeHeartCount, 0) << "no heart left to lose";

    lives.ReviveHeart();
    EXPECT_EQ(lives.activeHeartCount, 1);
    EXPECT_TRUE(sceneOrder[0]->isActive);
    for (int i = 1; i < 5; ++i)
        EXPECT_FALSE(sceneOrder[static_cast<std::size_t>(i)]->isActive) << i;
    lives.LessHeart();
    EXPECT_EQ(lives.activeHeartCount, 0);
    EXPECT_FALSE(sceneOrder[0]->isActive);
}

TEST_F(LifeManagerTest, ALostHeartShrinksOnlyWhenTheWrongPairStopsShaking) {
    lives.Init();
    host.Advance(1);
    Mark();
    lives.LessHeart();
    // The shrinking starts at this sum and lasts cardFlipTime, so the scale is still 1 here and 0
    // at the end.
    const double shrink = p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime;
    AdvanceTo(shrink);
    EXPECT_FLOAT_EQ(ScaleOf(4), 1);
    AdvanceTo(shrink + p.cardFlipTime);
    EXPECT_FLOAT_EQ(ScaleOf(4), 0);
}

}  // namespace
}  // namespace wp
