#include <gtest/gtest.h>

#include <sstream>

#include "game/progress/SaveDataManager.h"
#include "tests/support/game/HeadlessGame.h"
#include "tools/play/PlayRunner.h"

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

}  // namespace
}  // namespace wp::play
