#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct KilledRun {
    int lastAcknowledged = -1;  // the last level the helper printed; -1 when it printed none
};

// Starts the helper on `dir`, reads what it acknowledges until `killAfter` has passed (counted from the
// start, or from its first acknowledged save, so that a slow start under a sanitizer still leaves saves to
// interrupt), kills it with SIGKILL, and keeps whatever it had printed by then (a line is written only after
// its save returned).
KilledRun SaveUntilKilled(const fs::path& dir, std::chrono::microseconds killAfter, bool fromStart) {
    int out[2];
    if (::pipe(out) != 0)
        ADD_FAILURE() << "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(WP_SAVE_LOOP_HELPER, WP_SAVE_LOOP_HELPER, dir.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string text;
    char buffer[4096];
    const auto started = Clock::now();
    std::optional<Clock::time_point> deadline;
    if (fromStart)
        deadline = started + killAfter;
    bool killed = false;
    for (;;) {
        const auto now = Clock::now();
        if (!killed && ((deadline && now >= *deadline) || now - started > std::chrono::seconds(10))) {
            ::kill(child, SIGKILL);
            killed = true;
        }
        int wait = -1;
        if (!killed && deadline)
            wait = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(*deadline - now).count());
        else if (!killed)
            wait = 100;
        pollfd p{out[0], POLLIN, 0};
        ::poll(&p, 1, wait);
        if (!(p.revents & (POLLIN | POLLHUP)))
            continue;
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0)
            break;  // end of the pipe: the helper is gone
        text.append(buffer, static_cast<std::size_t>(n));
        if (!deadline)
            deadline = Clock::now() + killAfter;
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the helper stopped on its own: " << status;

    // A line cut by the kill was never acknowledged in full; only whole lines count.
    const auto lastNewline = text.rfind('\n');
    text.erase(lastNewline == std::string::npos ? 0 : lastNewline + 1);
    KilledRun run;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (!line.empty())
            run.lastAcknowledged = std::stoi(line);
    return run;
}

// Killing a game at any moment of a save leaves a file that loads, holding at least every acknowledged level.
TEST(SaveCrashTest, KilledAtRandomMomentsTheFileLoadsAndNeverGoesBack) {
    TempFolder dir;
    Parameters p;
    p.startRandomLevelRange = 10;
    Parameters::Set(p);
    const fs::path file = dir.path() / SaveDataManager::kFileName;
    std::mt19937 random(20240501);
    std::uniform_int_distribution<int> micros(0, 6000);
    constexpr int kRuns = 220;
    int stored = 0;
    int runsThatSaved = 0;
    for (int i = 0; i < kRuns; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const KilledRun run =
            SaveUntilKilled(dir.path(), std::chrono::microseconds(micros(random)), i % 8 == 0);
        if (!fs::exists(file)) {
            ASSERT_EQ(run.lastAcknowledged, -1) << "acknowledged a save that left no file";
            ASSERT_EQ(stored, 0);
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const auto parsed = SaveDataManager::Parse(text.str(), SaveData());
        ASSERT_EQ(parsed.outcome, SaveDataManager::Parsed::Outcome::Valid) << text.str();
        const int level = parsed.data.achievedLevel;
        ASSERT_GE(level, stored) << "the level went back";
        ASSERT_GE(level, run.lastAcknowledged) << "an acknowledged save was lost";
        ASSERT_LE(level, std::max(run.lastAcknowledged, stored) + 1) << "more saves landed than were made";
        if (run.lastAcknowledged > stored)
            ++runsThatSaved;
        stored = level;
    }
    EXPECT_GT(runsThatSaved, kRuns / 2) << "most runs should have been killed mid-way through saving";
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir.path()), fs::directory_iterator(), [](const auto& e) {
        return e.path().filename().string().rfind(SaveDataManager::kCorruptPrefix, 0) == 0;
    })) << "no run may leave a file that cannot be read";
    std::printf("%d kills, final level %d\n", kRuns, stored);
}

}  // namespace
}  // namespace wp
