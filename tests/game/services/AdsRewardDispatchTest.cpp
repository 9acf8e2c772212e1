/*
 * Runs a real level with simulated ads to check what the close of a hint video does to the hint
 * button and the cards. StartLevel() must come first, because RequestHint() relies on a loaded
 * video and on the opening card display being over.
 */
#include <gtest/gtest.h>

#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/HintButton.h"
#include "game/services/AdsManager.h"
#include "tests/game/services/ServiceFixture.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp::test {
namespace {

using Outcome = AdSimulator::RewardedOutcome;
using RewardedType = AdsManager::RewardedType;

// The close step's dispatch to the hint button of a running level.
class AdsRewardDispatchTest : public ::testing::Test {
protected:
    void StartLevel() {
        game.Start();
        const Parameters& p = Parameters::Entity();
        // Waits out the whole opening display, plus a margin, so that a later isMemorizing can
        // only come from the hint.
        game.Wait(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime + 0.1);
        ASSERT_FALSE(Status::isMemorizing);
        ASSERT_TRUE(AdsManager::instance && AdsManager::instance->IsRewardedVideoAvailable());
    }
    // The hint button's request, as a press would make it.
    void RequestHint(Outcome outcome) {
        game.local.ads->SetNextRewardedOutcome(outcome);
        // Disabled before the show, so finding it enabled afterwards proves that the reward was
        // dispatched.
        HintButton::instance->enableFlag = false;
        Status::rewardedType = RewardedType::Hint;
        AdsManager::instance->ShowRewardedVideo();
        game.Wait(game.local.ads->timing().rewardedSeconds + 0.05);
    }

    HeadlessGame game;
};

TEST_F(AdsRewardDispatchTest, AGrantedHintReplaysTheCards) {
    StartLevel();
    RequestHint(Outcome::Reward);
    EXPECT_TRUE(Status::isMemorizing);
    EXPECT_TRUE(HintButton::instance->enableFlag);
    EXPECT_EQ(Status::rewardedType, RewardedType::None);
    EXPECT_FALSE(Status::isGottenReward);
}

// Without a reward the close dispatches nothing, so the request's purpose stays set as well.
TEST_F(AdsRewardDispatchTest, AHintClosedEarlyLeavesTheButtonDisabled) {
    StartLevel();
    RequestHint(Outcome::CloseEarly);
    EXPECT_FALSE(Status::isMemorizing);
    EXPECT_FALSE(HintButton::instance->enableFlag);
    EXPECT_EQ(Status::rewardedType, RewardedType::Hint);
}

}  // namespace
}  // namespace wp::test
