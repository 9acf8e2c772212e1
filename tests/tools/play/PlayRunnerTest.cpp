#include <gtest/gtest.h>

#include <sstream>

#include "game/progress/SaveDataManager.h"
#include "platform/sdk/WallClock.h"
#include "tests/support/game/HeadlessGame.h"
#include "tools/play/PlayRunner.h"
#include "tools/play/PlaySession.h"

namespace wp::play {
namespace {

// A script is checked whole before its first line runs: a switch with wrong words late in it is the
// script's error (exit 2), and nothing before it has played.
TEST(PlayRunner, SwitchWithWrongWordsAnywhereRefusesTheScriptBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* saying;
    };
    for (const Case& c :
         {Case{"ads rewarded maybe", "ads rewarded"}, Case{"remote set ads_interval soon", "number"},
          Case{"remote set no_such_key 1", "unknown remote key"}, Case{"review succeed", "review fail"},
          Case{"day set 2024-02-30", "day set"}, Case{"analytics off", "analytics unavailable"}}) {
        SCOPED_TRACE(c.line);
        test::HeadlessGame game;
        HeadlessPlayHost host(game.engine());
        PlayRunner runner(game.engine(), game.local, host);
        std::ostringstream out, err;
        const std::string script = std::string("dump\ntap-card 201\nwait 1\n") + c.line + "\n";
        EXPECT_EQ(runner.Run("late.play", script, out, err), PlayRunner::kBadScript);
        EXPECT_NE(err.str().find("late.play:4: "), std::string::npos) << err.str();
        EXPECT_NE(err.str().find(c.saying), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << "the dump on line 1 never ran";
    }
}

// A switch reached straight through the session, not from a checked script, still has its words checked
// before it acts: with none at all it answers with its usage instead of reading words that are not there.
TEST(PlayRunner, ASwitchCalledDirectlyChecksItsWordsFirst) {
    test::HeadlessGame game;
    HeadlessPlayHost host(game.engine());
    PlaySession session(game.engine(), game.local, host);
    const std::pair<const char*, const char*> cases[] = {
        {"ads", "ads rewarded"},   {"remote", "remote set"}, {"analytics", "analytics unavailable"},
        {"review", "review fail"}, {"day", "day set"},       {"key", "one key"}};
    for (const auto& [verb, saying] : cases) {
        SCOPED_TRACE(verb);
        const std::optional<std::string> problem = session.Switch(verb, {});
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(saying), std::string::npos) << *problem;
    }
}

// What a front end saw of a run: when it was asked for the first scene, and what the day was by then.
class RecordingHost : public HeadlessPlayHost {
public:
    RecordingHost(Engine& engine, const WallClock& clock) : HeadlessPlayHost(engine), clock_(clock) {}
    void StartFirstScene() override {
        ++starts;
        dayAtStart = clock_.LocalNow().day;
        HeadlessPlayHost::StartFirstScene();
    }
    int starts = 0;
    int dayAtStart = 0;

private:
    const WallClock& clock_;
};

// The start-up switches that open a script act before the front end starts the first scene, the rest after
// it, one step at a time; a script without them (or with nothing at all) still gets its first scene, once.
TEST(PlayRunner, StepsApplyTheOpeningStartUpSwitchesThenStartTheFirstSceneThenRunTheRest) {
    struct Case {
        const char* script;
        int stepsBeforeScene;  // Step calls that run before the first scene starts
        int day;               // of the wall clock when it starts
        int stepsAfter;        // commands run after it
    };
    for (const Case& c :
         {Case{"day set 2030-06-01\nexpect scene == \"Game\"\nwait 1\n", 1, 1, 2},
          Case{"wait 1\nday set 2030-06-01\n", 0, 5, 2}, Case{"# nothing to do\n", 0, 5, 0}}) {
        SCOPED_TRACE(c.script);
        test::HeadlessGame game({.wallTime = CalendarTime{2024, 3, 5, 9, 0, 0}});
        RecordingHost host(game.engine(), *game.clock);
        PlayRunner runner(game.engine(), game.local, host);
        std::ostringstream out, err;
        ASSERT_EQ(runner.Load("steps.play", c.script, err), PlayRunner::kPassed) << err.str();
        for (int i = 0; i < c.stepsBeforeScene; ++i) {
            ASSERT_TRUE(runner.Step(out, err)) << err.str();
            EXPECT_EQ(host.starts, 0);
        }
        ASSERT_TRUE(runner.Step(out, err)) << err.str();
        EXPECT_EQ(host.starts, 1);
        EXPECT_EQ(host.dayAtStart, c.day);
        for (int i = 0; i < c.stepsAfter; ++i)
            EXPECT_TRUE(runner.Step(out, err)) << err.str();
        EXPECT_FALSE(runner.Step(out, err));
        EXPECT_EQ(host.starts, 1);
        EXPECT_EQ(runner.result(), PlayRunner::kPassed) << err.str();
    }
}

}  // namespace
}  // namespace wp::play
