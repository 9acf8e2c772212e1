// A signal to a scripted run ends it at once, whatever the script still has to play, with the exit code a
// shell expects of a stopped program; the game's files are closed as at any other end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "platform/StopSignals.h"
#include "tests/support/game/HeadlessGame.h"
#include "tools/play/PlayRunner.h"

namespace wp::play {
namespace {

TEST(PlayRunnerSignalTest, SigtermEndsALongScriptPromptly) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        StopSignals::Install();  // as every front end does before it runs a script
        test::HeadlessGame game;
        HeadlessPlayHost host(game.engine());
        PlayRunner runner(game.engine(), game.local, host);
        std::ostringstream out, err;
        // A thousand hours of game time: far longer than the test waits, even on a fast machine.
        std::string script;
        for (int i = 0; i < 1000; ++i)
            script += "wait 3600\n";
        if (runner.Load("long.play", script, err) != PlayRunner::kPassed)
            _exit(99);
        (void)!::write(ready[1], "r", 1);
        while (runner.Step(out, err)) {
        }
        _exit(runner.result());
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::kill(child, SIGTERM);

    int status = 0;
    pid_t ended = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while ((ended = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (ended == 0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        FAIL() << "the script ran on after SIGTERM";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
}

}  // namespace
}  // namespace wp::play
