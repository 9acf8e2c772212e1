// One game process per data folder: a second one started on the same folder refuses it with one clear
// message instead of writing the same save as the first.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "game/scenes/GameBoot.h"
#include "platform/Engine.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

std::optional<std::string> BootIn(const std::filesystem::path& dir) {
    headless::HeadlessHost host({.dataDirectory = dir});
    LocalServices services;
    return GameBoot::Boot(host.engine(), {}, services);
}

// A second game process, booted on `dir` and holding it until the returned pipe is closed.
struct OtherGame {
    pid_t pid = -1;
    int release = -1;  // closing it lets the other game end

    explicit OtherGame(const std::filesystem::path& dir) {
        int ready[2], hold[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(hold), 0);
        pid = ::fork();
        if (pid == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            headless::HeadlessHost host({.dataDirectory = dir});
            LocalServices services;
            const char booted = GameBoot::Boot(host.engine(), {}, services) ? 'n' : 'y';
            (void)!::write(ready[1], &booted, 1);
            char c;
            (void)!::read(hold[0], &c, 1);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release = hold[1];
        char booted = 0;
        EXPECT_EQ(::read(ready[0], &booted, 1), 1);
        EXPECT_EQ(booted, 'y');
        ::close(ready[0]);
    }
    void End() {
        if (release >= 0)
            ::close(release);
        release = -1;
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        pid = -1;
    }
    ~OtherGame() { End(); }
};

TEST(DataFolderLockTest, SecondProcessOnTheSameFolderIsRefusedUntilTheFirstEnds) {
    TempFolder dir;
    OtherGame other(dir.path());

    const std::optional<std::string> refused = BootIn(dir.path());
    ASSERT_TRUE(refused);
    const std::string& error = *refused;
    EXPECT_NE(error.find("in use by another"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << "names the folder: " << error;
    EXPECT_NE(error.find(std::to_string(other.pid)), std::string::npos) << "and the process: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";

    TempFolder elsewhere;
    EXPECT_EQ(BootIn(elsewhere.path()), std::nullopt) << "another folder is free";

    other.End();
    EXPECT_EQ(BootIn(dir.path()), std::nullopt) << "free once the first has ended";
}

TEST(DataFolderLockTest, OneProcessMayBootTheSameFolderAgain) {
    // A restart within one process (as the tests and the soak do) is still one writer.
    TempFolder dir;
    headless::HeadlessHost first({.dataDirectory = dir.path()});
    LocalServices services;
    ASSERT_EQ(GameBoot::Boot(first.engine(), {}, services), std::nullopt);
    EXPECT_EQ(BootIn(dir.path()), std::nullopt);
}

}  // namespace
}  // namespace wp
