/*
 * Checks that a saved file is either replaced whole or left as it was, using real folders on disk.
 * The first tests call DurableFile directly and look at the bytes, the mode and the neighbours it
 * leaves. The full-disk suite then puts each listed writer through a FullDiskCase, whose function
 * writes text for a given version and returns false on failure. Every case follows one order on a
 * small mounted file system: write, fill the disk, fail, free the space, write again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/DurableFile.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "tests/platform/sdk/ServiceTestContext.h"
#include "tests/support/ScratchMount.h"

namespace wp {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons see the exact bytes. A file that cannot be opened gives an
// empty string rather than an error, which is why the full-disk test first asserts that its text
// is not empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Looks only at the folder itself, not at folders below it. The folder must exist, because
// directory_iterator throws otherwise.
std::vector<std::string> Temporaries(const fs::path& dir, const std::string& fileName) {
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (DurableFile::IsTemporaryOf(e.path().filename().string(), fileName))
            found.push_back(e.path().filename().string());
    return found;
}

TEST(DurableFileTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
    TempFolder dir;
    const fs::path file = dir.path() / "nested" / "record.json";
    ASSERT_EQ(DurableFile::Write(file, "a longer first text\n"), std::nullopt) << "the folder is made";
    // The second text is shorter on purpose: writing over the first without truncating would leave
    // its tail behind.
    ASSERT_EQ(DurableFile::Write(file, "short\n"), std::nullopt);
    EXPECT_EQ(ReadFile(file), "short\n");
    EXPECT_TRUE(Temporaries(file.parent_path(), "record.json").empty());
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat keeps in the same field. 0644 is asked for
    // exactly, so a temporary file's private mode must not carry over to the finished one.
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "the player may read what the game wrote";
}

TEST(DurableFileTest, AFolderThatCannotBeMadeIsReported) {
    TempFolder dir;
    // A regular file stands where the folder should go, so making the folder fails even for root,
    // which a folder without write permission would not ensure.
    std::ofstream(dir.path() / "plain") << "a file, not a folder";
    const auto error = DurableFile::Write(dir.path() / "plain" / "record.json", "text");
    ASSERT_TRUE(error.has_value());
    EXPECT_NE(error->find("plain"), std::string::npos) << *error;
}

TEST(DurableFileTest, TemporaryNamesBelongToTheirFile) {
    EXPECT_TRUE(DurableFile::IsTemporaryOf("savedata.json.tmp-Ab12Cd", "savedata.json"));
    // The suffix after ".tmp-" must have six characters; "Ab12" has four.
    EXPECT_FALSE(DurableFile::IsTemporaryOf("savedata.json.tmp-Ab12", "savedata.json"));
    EXPECT_FALSE(DurableFile::IsTemporaryOf("notifications.json.tmp-Ab12Cd", "savedata.json"));
    EXPECT_FALSE(DurableFile::IsTemporaryOf("savedata.json", "savedata.json"));
}

TEST(DurableFileTest, AsideNamesAreStampedAndNeverTaken) {
    TempFolder dir;
    const fs::path first = DurableFile::AsideName(dir.path(), "x.damaged-");
    const std::string name = first.filename().string();
    EXPECT_EQ(first.parent_path(), dir.path());
    // "x.damaged-" + "YYYYMMDDThhmmssZ" + ".json"
    ASSERT_EQ(name.size(), 10 + 16 + 5) << name;
    // The stamp starts at 10, so its T is at 10 + 8 = 18 and its Z at 10 + 15 = 25.
    EXPECT_EQ(name.substr(0, 10), "x.damaged-");
    EXPECT_EQ(name[18], 'T') << name;
    EXPECT_EQ(name.substr(25), "Z.json") << name;

    // Taken by a file, then by a link to nothing: each time the next number (within one second; a later
    // second may start again from the bare stamp, which is free as well).
    std::ofstream(first) << "kept";
    const fs::path second = DurableFile::AsideName(dir.path(), "x.damaged-");
    EXPECT_NE(second, first);
    // The link's target does not exist, so a check that follows links would call this name free
    // and a later write could replace the link.
    fs::create_symlink(dir.path() / "nowhere", second);
    const fs::path third = DurableFile::AsideName(dir.path(), "x.damaged-");
    EXPECT_NE(third, second);
    EXPECT_NE(third, first);
    // symlink_status looks at the name itself, so even a dangling link would count here. The
    // assertion also shows that AsideName only picks a name and creates nothing.
    EXPECT_FALSE(fs::exists(fs::symlink_status(third)));
}

// Every file the game writes, written once on a roomy disk and then again on a full one.
struct FullDiskCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* fileName;
    // Writes text that differs with `version`; false when the writer reported a failure (by its result or
    // by an error line in `log`).
    std::function<bool(test::ServiceTestContext&, const fs::path& file, int version)> write;
};

// GoogleTest finds this by argument lookup and prints the name instead of the struct's raw bytes.
void PrintTo(const FullDiskCase& c, std::ostream* os) {
    *os << c.name;
}

class FullDiskTest : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDiskTest, TheOldFileStaysWholeAndTheFailureIsReported) {
    test::ServiceTestContext services;
    const fs::path data = services.dir.path() / "full";
    fs::create_directory(data);
    // Declared after services, so it is destroyed first, while the folder it is mounted on still
    // exists.
    test::ScratchMount mount(data, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "needs root and mount to make a tiny file system";
    const FullDiskCase& c = GetParam();
    const fs::path file = data / c.fileName;
    ASSERT_TRUE(c.write(services, file, 1));
    const std::string before = ReadFile(file);
    ASSERT_FALSE(before.empty());

    const fs::path filler = mount.Fill();
    EXPECT_FALSE(c.write(services, file, 2)) << "a full disk is not a success";
    // Version 2 differs from version 1, so a partial or completed write would show up here.
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_TRUE(Temporaries(data, c.fileName).empty());

    fs::remove(filler);
    EXPECT_TRUE(c.write(services, file, 3)) << "once there is room again, writes go through";
    EXPECT_NE(ReadFile(file), before);
}

// The cursor must be a log.count() taken before the work being judged; lines logged earlier are
// then left out.
bool NoNewErrors(test::ServiceTestContext& s, std::uint64_t cursor) {
    return s.log.LinesSince(cursor).empty();
}

INSTANTIATE_TEST_SUITE_P(
    EveryWrittenFile, FullDiskTest,
    ::testing::Values(FullDiskCase{"DurableFile", "record.json",
                                   [](test::ServiceTestContext&, const fs::path& file, int version) {
                                       // Write returns an error or nothing, so the negation turns
                                       // "no error" into true.
                                       return !DurableFile::Write(
                                           file, "version " + std::to_string(version) + "\n");
                                   }},
                      FullDiskCase{"RemoteConfigSet", LocalRemoteConfig::kFileName,
                                   [](test::ServiceTestContext& s, const fs::path& file, int version) {
                                       return LocalRemoteConfig::SetServerValue(
                                           file, "ab_name", "group " + std::to_string(version), s.log);
                                   }},
                      FullDiskCase{"NotificationsStore", LocalNotifications::kFileName,
                                   [](test::ServiceTestContext& s, const fs::path& file, int version) {
                                       // The calls below give this case no result to pass on, so
                                       // success is read from the log. The count is taken before
                                       // the store is built, so trouble while opening the file
                                       // counts as well.
                                       const auto cursor = s.log.count();
                                       LocalNotifications store(file, s.context());
                                       NotificationService::Channel channel;
                                       channel.id = "channel";
                                       store.RegisterChannel(channel);
                                       // The version goes into both the text and the due day, so
                                       // each call has something new to store.
                                       store.Schedule({"title", "text " + std::to_string(version), "small",
                                                       "large", s.wallClock.LocalNow().AddDays(version),
                                                       version, "channel"});
                                       return NoNewErrors(s, cursor);
                                   }}),
    [](const ::testing::TestParamInfo<FullDiskCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wp
