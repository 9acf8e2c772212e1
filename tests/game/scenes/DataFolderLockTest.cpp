// One game process per data folder: a second one started on the same folder refuses it with one clear
// message instead of writing the same save as the first.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include "game/scenes/GameBoot.h"
#include "platform/DataFolderLock.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/Settings.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"

namespace wp {
namespace {

std::optional<std::string> BootIn(const std::filesystem::path& dir) {
    headless::HeadlessHost host({.dataDirectory = dir});
    LocalServices services;
    return GameBoot::Boot(host.engine(), {}, services);
}

// A second game process, booted on `dir` and holding it until the returned pipe is closed; it ends with 7
// when it was asked to come forward meanwhile.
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
            _exit(services.folderLock && services.folderLock->TakeForwardRequest() ? 7 : 0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        release = hold[1];
        char booted = 0;
        EXPECT_EQ(::read(ready[0], &booted, 1), 1);
        EXPECT_EQ(booted, 'y');
        ::close(ready[0]);
    }
    // Its exit code.
    int End() {
        if (release >= 0)
            ::close(release);
        release = -1;
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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

// The game started again while it is open tells the player so in the language of their settings (read, not
// changed: the folder is the open game's), and the open one takes its request to come forward.
TEST(DataFolderLockTest, ASecondCopyTellsThePlayerAndAsksTheFirstForward) {
    struct Case {
        const char* settings;  // settings.json; null: none
        const char* words;
    };
    for (Case c :
         {Case{R"({"language": "de"})", "Wardrobe Pairs ist schon geöffnet: Spiel in seinem Fenster weiter."},
          Case{R"({"language": "pt_BR"})", "Wardrobe Pairs já está aberto: continue jogando na janela dele."},
          Case{"{not json", GameBoot::kAlreadyOpen}, Case{nullptr, GameBoot::kAlreadyOpen}}) {
        const std::string where = c.settings ? c.settings : "no settings";
        TempFolder dir;
        OtherGame other(dir.path());
        // Written once the open game has read its own (it would keep a damaged one aside).
        if (c.settings) {
            ASSERT_EQ(DurableFile::Write(dir.path() / SettingsStore::kFileName, c.settings), std::nullopt);
        }
        headless::HeadlessHost host({.dataDirectory = dir.path()});
        LocalServices services;
        ASSERT_TRUE(GameBoot::Boot(host.engine(), {}, services)) << where;
        const std::optional<std::string> told = GameBoot::AnotherCopy(host.engine(), false);
        ASSERT_TRUE(told) << where;
        EXPECT_EQ(*told, c.words) << where;
        ASSERT_TRUE(DataFolderLock::AskHolderForward(dir.path())) << where;
        EXPECT_EQ(other.End(), 7) << where << ": the open game was not asked forward";
        EXPECT_EQ(std::filesystem::exists(dir.path() / SettingsStore::kFileName), c.settings != nullptr)
            << where;
        // The folder is free now: a failure there is not another copy's.
        EXPECT_EQ(GameBoot::AnotherCopy(host.engine(), false), std::nullopt) << where;
    }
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
