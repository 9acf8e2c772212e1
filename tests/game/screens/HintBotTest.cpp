// A bot that taps cards and grants hints at random moments, checking that the table never stays blocked: a
// judged pair is done within the longest judgement, and outside the blocked phases every tap on a face-down
// card is taken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/HintButton.h"
#include "game/progress/SaveDataManager.h"
#include "game/screens/GetHeartButton.h"
#include "platform/Engine.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// Frames over all seeds (about a second, also under the sanitizers); WP_HINT_BOT_FRAMES overrides it. Fewer
// frames leave the seeds too little time between their hints' replays to reach judged pairs.
long BotFrames() {
    if (const char* env = std::getenv("WP_HINT_BOT_FRAMES"))
        return std::max(1L, std::atol(env));
    return 120000;
}

constexpr int kSeeds = 24;
constexpr double kFrame = 1.0 / 60;

TEST(HintBot, RandomTapsAndHintsNeverLeaveTheTableBlocked) {
    const long framesPerSeed = BotFrames() / kSeeds + 1;
    long judged = 0, hints = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::HeadlessGame game({.seed = static_cast<std::uint64_t>(seed)});
        std::mt19937 bot(static_cast<unsigned>(seed));
        SaveDataManager::Load(game.engine());
        game.Start();
        const Parameters& p = Parameters::Entity();
        // The longest a pair may stay judged: a wrong pair's flip, wait and shake, or a right pair's flip,
        // move and pulse; one frame of slack for the frame the flag is read in.
        const double longestJudgement =
            std::max(p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime,
                     p.cardFlipTime + p.cardMoveToUnionTime + p.cardUnionTime) +
            2 * kFrame;
        double judgedSince = -1;
        for (long frame = 0; frame < framesPerSeed; ++frame) {
            Engine& engine = game.engine();
            const double now = engine.clock.time;
            if (Status::isCheckingAnswer) {
                if (judgedSince < 0)
                    judgedSince = now;
                ASSERT_LE(now - judgedSince, longestJudgement) << "a judged pair blocks the table at " << now;
            } else {
                judgedSince = -1;
            }
            const int action = std::uniform_int_distribution<int>(0, 99)(bot);
            if (Status::isDisplayedResult) {
                // Half the failures go on with an extra heart, the rest of the results start a new attempt.
                if (action < 2) {
                    if (GetHeartButton::instance && action == 0) {
                        GetHeartButton::instance->RewardedGetHeart();
                    } else {
                        engine.tweens.KillAll();
                        engine.scenes.Load("Game");
                    }
                }
            } else if (action < 3 && HintButton::instance) {
                ++hints;
                HintButton::instance->RewardedHint();  // as the ads manager's dispatch would
            } else if (action < 25 && GameSystem::instance && GameSystem::instance->cardManager) {
                std::vector<Card*> faceDown;
                for (const Ref<Card>& c : GameSystem::instance->cardManager->cards)
                    if (c && !c->isOpen && c->sceneObject().activeInHierarchy())
                        faceDown.push_back(c.get());
                if (!faceDown.empty()) {
                    Card& card =
                        *faceDown[std::uniform_int_distribution<std::size_t>(0, faceDown.size() - 1)(bot)];
                    const bool open = !Status::isMemorizing && !Status::isCheckingAnswer;
                    const int before = GameSystem::instance->cardManager->openedCount;
                    Vector3 at =
                        GameSystem::instance->puzzleCamera->WorldToScreenPoint(card.transform().position());
                    game.host.Tap({at.x, at.y});
                    if (open) {
                        ASSERT_TRUE(card.isOpen) << "a tap on a face-down card was refused at " << now;
                        if (before == 1)
                            ++judged;
                    }
                    continue;  // the tap's frame of no length; time goes on next round
                }
            }
            game.host.Step(kFrame);
        }
    }
    EXPECT_GT(judged, 0);
    EXPECT_GT(hints, 0);
}

}  // namespace
}  // namespace wp
