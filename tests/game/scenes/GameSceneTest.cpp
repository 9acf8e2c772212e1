// A level attempt played end to end through the real scene: pointer, table camera, ray cast, cards, avatar.
#include <gtest/gtest.h>

#include "game/cards/Card.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

class GameSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        const Parameters& p = Parameters::Entity();
        // Memorizing ends, then the cards take their undo time to lie face down.
        game.Wait(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime);
    }
    // From the second tap of a matching pair until taps are accepted again.
    double MatchTime() const {
        const Parameters& p = Parameters::Entity();
        return p.cardFlipTime + p.cardMoveToUnionTime + 2 * p.cardUnionTimeHalf;
    }
    // From the second tap of a wrong pair until both cards lie face down again.
    double MismatchTime() const {
        const Parameters& p = Parameters::Entity();
        return p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime + p.cardUndoTime;
    }
    void Pair(int code) {
        ASSERT_TRUE(game.TapCard(code));
        ASSERT_TRUE(game.TapCard(code));
    }
    void WrongPair(int first = 201, int second = 101) {
        ASSERT_TRUE(game.TapCard(first));
        ASSERT_TRUE(game.TapCard(second));
    }
    test::HeadlessGame game;
};

TEST_F(GameSceneTest, FirstLevelFromANewSaveToCompletion) {
    ASSERT_EQ(SaveDataManager::saveData->achievedLevel, 0);
    Pair(201);
    game.Wait(MatchTime());
    Pair(101);
    game.Wait(MatchTime());
    EXPECT_FALSE(Status::isDisplayedResult);
    Pair(301);
    EXPECT_TRUE(Status::isDisplayedResult) << "complete at the tap that dresses the avatar";
    EXPECT_TRUE(GameSystem::instance->player->CheckComplete());
    EXPECT_EQ(SaveDataManager::saveData->achievedLevel, 1);
    EXPECT_EQ(SaveDataManager::saveData->achievedLevelLog, (std::vector<std::int32_t>{0}));
    // The progress is on disk, not only in memory.
    SaveDataManager::Load(game.engine());
    EXPECT_EQ(SaveDataManager::saveData->achievedLevel, 1);
}

TEST_F(GameSceneTest, FifthMismatchFailsAndAnExtraHeartContinuesWithOne) {
    for (int i = 0; i < 4; ++i) {
        WrongPair();
        game.Wait(MismatchTime());
    }
    EXPECT_FALSE(Status::isDisplayedResult);
    WrongPair();
    EXPECT_TRUE(Status::isDisplayedResult);
    EXPECT_EQ(GameSystem::instance->lifeManager->activeHeartCount, 0);
    EXPECT_EQ(SaveDataManager::saveData->achievedLevel, 0) << "failure stores no progress";
    game.Wait(MismatchTime());

    GameSystem::instance->Reset();
    EXPECT_FALSE(Status::isDisplayedResult);
    EXPECT_EQ(GameSystem::instance->lifeManager->activeHeartCount, 1);
    Pair(201);
    game.Wait(MatchTime());
    EXPECT_TRUE(GameSystem::instance->player->dressedBottoms) << "taps are accepted at once after the reset";
    WrongPair(101, 301);
    EXPECT_TRUE(Status::isDisplayedResult) << "the one heart back is the last";
}

TEST_F(GameSceneTest, TapsDuringTheMemorizingPhaseAreIgnored) {
    game.Start();  // a fresh attempt: the cards are face up for memorizing
    game.Wait(Parameters::Entity().cardMemoryDelayTime + Parameters::Entity().cardFlipTime);
    ASSERT_TRUE(Status::isMemorizing);
    Card* any = GameSystem::instance->cardManager->cards[0].get();
    Vector3 p = GameSystem::instance->puzzleCamera->WorldToScreenPoint(any->transform().position());
    game.host.Tap({p.x, p.y});
    EXPECT_EQ(GameSystem::instance->cardManager->openedCount, 0);
}

}  // namespace
}  // namespace wp
