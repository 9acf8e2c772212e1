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

bool BootIn(const std::filesystem::path& dir, std::string& error) {
    headless::HeadlessHost host({.dataDirectory = dir});
    LocalServices services;
    return GameBoot::Boot(host.engine(), {}, services, error);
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
            std::string error;
            const char booted = GameBoot::Boot(host.engine(), {}, services, error) ? 'y' : 'n';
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

    std::string error;
    EXPECT_FALSE(BootIn(dir.path(), error));
    EXPECT_NE(error.find("in use by another"), std::string::npos) << error;
    EXPECT_NE(error.find(dir.path().string()), std::string::npos) << "names the folder: " << error;
    EXPECT_NE(error.find(std::to_string(other.pid)), std::string::npos) << "and the process: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";

    TempFolder elsewhere;
    EXPECT_TRUE(BootIn(elsewhere.path(), error)) << "another folder is free: " << error;

    other.End();
    EXPECT_TRUE(BootIn(dir.path(), error)) << "free once the first has ended: " << error;
}

TEST(DataFolderLockTest, OneProcessMayBootTheSameFolderAgain) {
    // A restart within one process (as the tests and the soak do) is still one writer.
    TempFolder dir;
    headless::HeadlessHost first({.dataDirectory = dir.path()});
    LocalServices services;
    std::string error;
    ASSERT_TRUE(GameBoot::Boot(first.engine(), {}, services, error)) << error;
    EXPECT_TRUE(BootIn(dir.path(), error)) << error;
}

}  // namespace
}  // namespace wp
