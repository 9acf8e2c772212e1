// The controller's completion rules and progress bookkeeping, played through the real scene by a bot that
// remembers every card.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/levels/LevelGenerator.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/Player.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Physics.h"
#include "tests/support/CaseName.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp {
namespace {

// Fixture for tests that begin from a prepared save. A test calls StartWith with a change to the
// stored progress, plays by tapping cards, then reads the outcome through save() and Reviews().
// Calling StartWith again restarts the attempt inside the same HeadlessGame.
class GameSystemTest : public ::testing::Test {
protected:
    // Writes a save with `change` applied, then starts the attempt and waits out the memorizing phase.
    template <class F>
    void StartWith(F change) {
        // The save has to be written before Start, because the attempt takes its level and
        // progress from it.
        game.WriteSave(change);
        game.Start();
        const Parameters& p = Parameters::Entity();
        game.Wait(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime);
    }
    // Polls in steps of a sixtieth of a second until the answer check ends. The bound of 600
    // steps, ten seconds of game time, keeps a check that does not end from hanging the test;
    // running out is not reported here.
    void WaitForTable() {
        for (int i = 0; i < 600 && Status::isCheckingAnswer; ++i)
            game.Wait(1.0 / 60);
        // A wrong pair must lie face down again before its cards can be picked.
        game.Wait(Parameters::Entity().cardUndoTime);
    }
    // Matches pairs in dealing order until the level is complete; returns the number of pairs matched.
    int PlayToCompletion() {
        int pairs = 0;
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
            // A level can complete while cards still lie on the table, so the result is looked at
            // before another card is picked.
            if (Status::isDisplayedResult)
                break;
            // The list holds both cards of a pair. When the loop reaches the partner of a matched
            // card, that partner is open or inactive and is skipped, so a pair is tapped and
            // counted once.
            if (!c || c->isOpen || !c->sceneObject().activeInHierarchy())
                continue;
            // Type times 100 plus id: type 2 with id 3 gives 203. The two cards of a pair share
            // the code, so tapping it twice opens both.
            int code = static_cast<int>(c->clothesType) * 100 + c->id;
            // EXPECT rather than ASSERT, since the fatal macros need a function returning void.
            EXPECT_TRUE(game.TapCard(code));
            EXPECT_TRUE(game.TapCard(code));
            ++pairs;
            WaitForTable();
        }
        return pairs;
    }
    int Reviews() { return game.local.storeReview->requests(); }
    // Follows the static pointer on each call, so callers see the current data after a restart or
    // a load.
    SaveData& save() { return *SaveDataManager::saveData; }

    test::HeadlessGame game;
};

// The level count is the one stored before the attempt; completing it adds one.
struct ReviewCase {
    int achievedLevel;
    bool review;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReviewCase.
void PrintTo(const ReviewCase& c, std::ostream* os) {
    *os << "achievedLevel " << c.achievedLevel << (c.review ? " review" : " noReview");
}
class ReviewMilestones : public GameSystemTest, public ::testing::WithParamInterface<ReviewCase> {};

TEST_P(ReviewMilestones, AskForAReviewOnlyAtTheMilestones) {
    StartWith([](SaveData& s) { s.achievedLevel = GetParam().achievedLevel; });
    PlayToCompletion();
    ASSERT_TRUE(Status::isDisplayedResult);
    // Leaves a second for a delayed request to arrive, which also gives the cases expecting none a
    // real span to cover.
    game.Wait(1);
    EXPECT_EQ(Reviews(), GetParam().review ? 1 : 0);
    EXPECT_EQ(save().achievedLevel, GetParam().achievedLevel + 1);
}
// Milestones are given as the count before completion: 30 asks while the count goes to 31. The
// values 5 and 121 lie just past a milestone and must stay silent.
INSTANTIATE_TEST_SUITE_P(Levels, ReviewMilestones,
                         ::testing::Values(ReviewCase{0, false}, ReviewCase{4, true}, ReviewCase{5, false},
                                           ReviewCase{30, true}, ReviewCase{60, true}, ReviewCase{90, true},
                                           ReviewCase{120, true}, ReviewCase{121, false}),
                         test::PrintedName{});

TEST_F(GameSystemTest, TheLastCatalogueLevelDrawsARandomLevelForTheNextAttempt) {
    StartWith([](SaveData& s) {
        s.achievedLevel = 99;
        s.achievedLevelLog = {90, 91, 92};
    });
    EXPECT_EQ(GameSystem::instance->levelGenerator->achievedLevel, 99);
    PlayToCompletion();
    EXPECT_EQ(save().achievedLevel, 100);
    const Parameters& p = Parameters::Entity();
    EXPECT_GE(save().randomLevel, p.startRandomLevelRange);
    EXPECT_LT(save().randomLevel, 100);
    const auto& log = save().achievedLevelLog;
    EXPECT_EQ(log.back(), 99);
    // Copied before the restart, so the comparison uses the draw made at completion. With the
    // count at 100, the next attempt must play this level instead of the count.
    int next = save().randomLevel;
    game.Start();
    EXPECT_EQ(GameSystem::instance->levelGenerator->achievedLevel, next);
}

TEST_F(GameSystemTest, TheLogKeepsItsLengthOneInOneOut) {
    StartWith([](SaveData& s) {
        s.achievedLevel = 1;
        s.achievedLevelLog = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};  // longer than ten
    });
    // The load keeps the latest ten; each completion then pushes the oldest out.
    PlayToCompletion();
    // Loading drops 11 and 12 from the twelve entries, leaving 13 to 22. Completing level 1 then
    // appends 1 and pushes out 13.
    EXPECT_EQ(save().achievedLevelLog, (std::vector<std::int32_t>{14, 15, 16, 17, 18, 19, 20, 21, 22, 1}));
}

TEST_F(GameSystemTest, AStoredHardLevelCountsAsHardAndNothingElse) {
    StartWith([](SaveData& s) {
        s.achievedLevel = 4;
        s.isHardLevel = true;
    });
    PlayToCompletion();
    EXPECT_FALSE(save().isHardLevel);
    EXPECT_EQ(save().achievedHardLevel, 1);
    EXPECT_EQ(save().achievedLevel, 4);
    EXPECT_TRUE(save().achievedLevelLog.empty());
    game.Wait(1);
    // A normal level completed at count 4 would ask for a review, so zero here shows that a hard
    // level does not.
    EXPECT_EQ(Reviews(), 0);
}

// A count at the top of its type stays there instead of wrapping to a negative figure in the save.
TEST_F(GameSystemTest, ProgressCountsStopAtTheirBound) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        const char* name;
        bool hard;
    };
    for (const Case& c : {Case{"normal level", false}, Case{"hard level", true}}) {
        SCOPED_TRACE(c.name);
        StartWith([&](SaveData& s) {
            s.achievedLevel = kMax;
            // Both counts start at the bound, so whichever one the completion raises is put to the
            // test.
            s.achievedHardLevel = kMax;
            s.isHardLevel = c.hard;
        });
        PlayToCompletion();
        // An attempt that never finished would also leave the counts unchanged, so completion is
        // required first.
        ASSERT_TRUE(Status::isDisplayedResult);
        SaveDataManager::Load(game.engine());  // what the file says
        EXPECT_EQ(save().achievedLevel, kMax);
        EXPECT_EQ(save().achievedHardLevel, kMax);
    }
}

// A matched pair has left the table: a tap where either card is on its way, to the meeting point or on to the
// avatar, goes through it to whatever lies beneath.
TEST_F(GameSystemTest, AMatchedCardTakesNoTapsOnItsWay) {
    StartWith([](SaveData& s) { s.achievedLevel = 1; });
    Card* first = GameSystem::instance->cardManager->cards.front().get();
    const int code = static_cast<int>(first->clothesType) * 100 + first->id;
    // Ensures the first tap lands on the very card watched below.
    ASSERT_EQ(game.FindCard(code), first);
    ASSERT_TRUE(game.TapCard(code));
    ASSERT_TRUE(game.TapCard(code));
    const Parameters& p = Parameters::Entity();
    // Successive waits, not absolute times. The first stops halfway to the meeting point; the
    // second covers the remaining half, both union halves and half the flight to the avatar.
    const double moments[] = {
        p.cardFlipTime + p.cardMoveToUnionTime / 2,
        p.cardMoveToUnionTime / 2 + 2 * p.cardUnionTimeHalf + p.cardMoveToPlayerTime / 2};
    for (double wait : moments) {
        game.Wait(wait);
        // An inactive card could not be hit anyway, which would make the ray check below
        // meaningless.
        ASSERT_TRUE(first->sceneObject().activeInHierarchy());
        Camera& camera = *GameSystem::instance->puzzleCamera;
        Vector3 at = camera.WorldToScreenPoint(first->transform().position());
        RaycastHit hit;
        if (Physics::Raycast(game.engine(), camera.ScreenPointToRay({at.x, at.y}), GameSystem::kTapReach,
                             hit)) {
            EXPECT_NE(&hit.collider->sceneObject(), &first->sceneObject())
                << "at " << game.engine().clock.time;
        }
    }
}

TEST_F(GameSystemTest, DressingCompletesBeforeTheExtraPairUnlessOpenAllIsOn) {
    // Level 3 holds two pairs of bottoms: 203, 103, 303, 206.
    StartWith([](SaveData& s) { s.achievedLevel = 2; });
    std::vector<int> dealt = GameSystem::instance->levelGenerator->targetLevelData;
    // Eight cards make four pairs, one more than the avatar needs.
    ASSERT_EQ(dealt.size(), 8u);
    for (int code : {203, 103, 303}) {
        ASSERT_TRUE(game.TapCard(code));
        ASSERT_TRUE(game.TapCard(code));
        WaitForTable();
    }
    EXPECT_TRUE(Status::isDisplayedResult);
    EXPECT_NE(game.FindCard(206), nullptr) << "the extra pair is still face down";

    Status::RC_EnableOpenAll = true;
    StartWith([](SaveData& s) { s.achievedLevel = 2; });
    for (int code : {203, 103, 303}) {
        ASSERT_TRUE(game.TapCard(code));
        ASSERT_TRUE(game.TapCard(code));
        WaitForTable();
    }
    EXPECT_TRUE(GameSystem::instance->player->CheckComplete());
    // The avatar is fully dressed after the same three pairs, yet the result waits for 206.
    EXPECT_FALSE(Status::isDisplayedResult) << "every pair must be matched";
    ASSERT_TRUE(game.TapCard(206));
    ASSERT_TRUE(game.TapCard(206));
    EXPECT_TRUE(Status::isDisplayedResult);
}

TEST_F(GameSystemTest, RandomDrawGivesUpWhenEveryLevelIsRecent) {
    StartWith([](SaveData&) {});
    const Parameters& p = Parameters::Entity();
    save().achievedLevelLog.clear();
    // Fills the log in memory with the whole range of candidates, past the ten entries a load
    // would keep, so no draw can avoid a recent level.
    for (int i = p.startRandomLevelRange; i < 100; ++i)
        save().achievedLevelLog.push_back(i);
    // With no candidate left, the start of the range is returned.
    EXPECT_EQ(GameSystem::instance->GetRandomLevel(), p.startRandomLevelRange);
    save().achievedLevelLog = {};
    int drawn = GameSystem::instance->GetRandomLevel();
    EXPECT_GE(drawn, p.startRandomLevelRange);
    EXPECT_LT(drawn, 100);
}

TEST_F(GameSystemTest, ProgressEventNamesAreThreeDigitsAtLeast) {
    StartWith([](SaveData&) {});
    // The number is the count plus one, padded to three digits: 6 gives 007, while 1234 gives 1235
    // uncut.
    for (auto [level, name] : {std::pair{6, "achieved_level_007"}, std::pair{99, "achieved_level_100"},
                               std::pair{0, "achieved_level_001"}, std::pair{1234, "achieved_level_1235"}}) {
        save().achievedLevel = level;
        EXPECT_EQ(GameSystem::instance->GetProgresEventName(), name);
    }
}

}  // namespace
}  // namespace wp
