/*
 * Drives the save code through real files in a temporary folder and compares the record in memory,
 * the bytes on disk and the lines logged. Most tests put a file in place, call `Load`, and then
 * check which of the file, the memory or a new game won. The record and the catalogues are shared
 * static state, so the fixture sets the catalogues before each test, and a test that needs other
 * sizes sets them before it loads. Further tests make reading or writing fail through file modes,
 * a read-only or full mount, or a second thread, and check that neither progress nor the stored
 * file is lost.
 */
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "tests/support/ScratchMount.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using test::ScratchMount;
using Flags = std::vector<bool>;
using Outcome = SaveDataManager::Parsed::Outcome;

// Only the number of entries matters, since the owned lists are sized by it; the names are
// fillers. The whole parameter set is replaced, so anything not set here goes back to its default.
// Call it before `Load`, which reads the sizes.
void SetCatalogue(int skins, int backgrounds, int startRandomLevelRange = 10) {
    Parameters p;
    p.startRandomLevelRange = startRandomLevelRange;
    for (int i = 0; i < skins; ++i)
        p.skinSprites.push_back("SkinSprite" + std::to_string(i));
    for (int i = 0; i < backgrounds; ++i)
        p.backgroundSprites.push_back("BackgroundSprite" + std::to_string(i));
    Parameters::Set(std::move(p));
}

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, just as an empty file does, so tests that must tell them apart also check that the
// file exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the caller goes on. An existing file is cut and refilled in place and keeps its inode.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Tells whether a save took place: a save puts a new file in place of the old one, so the number
// changes even when the content is the same. Returns 0 when there is no file.
ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// `rfind` with position 0 can match only at the start of the name, which makes it a prefix test.
// The directory gives its entries in no fixed order, so callers check the count before they use an
// index.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().string());
    return names;
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override { SetCatalogue(3, 2); }
    fs::path file() const { return SaveDataManager::GetSaveDataFilePath(engine); }
    // Valid only once a record exists. `Load` puts a new object in place, so do not hold this
    // reference across a load; call it again.
    SaveData& record() { return *SaveDataManager::saveData; }
    // Reads the file without touching the record in memory. The outcome is dropped, so tests about
    // whether a file is sound call `Parse` themselves.
    SaveData Stored() { return SaveDataManager::Parse(ReadFile(file()), SaveData()).data; }

    // Declared before the engine because members are built in this order and the engine takes its
    // paths from the folder. On the way out the engine goes first, while the folder still exists.
    TempFolder dir;
    Engine engine{AppData(dir.path()), Resources(dir.path())};
};

TEST_F(SaveDataManagerTest, NewGameFileHasTheDocumentedLayoutByteForByte) {
    SaveDataManager::Load(engine);
    EXPECT_EQ(file(), dir.path().string() + "/savedata.json");
    // The literal pins the order of the members, the indentation and the final newline. The list
    // lengths come from the 3 skins and 2 backgrounds of `SetUp`, and the 10 from its default
    // range.
    EXPECT_EQ(ReadFile(file()), R"({
    "isFirstTime": true,
    "dailyBonusEarnedDate": "",
    "achievedLevel": 0,
    "coins": 0,
    "achievedLevelLog": [],
    "randomLevel": 10,
    "isHardLevel": false,
    "achievedHardLevel": 0,
    "equipSkinId": 0,
    "hasSkins": [
        true,
        false,
        false
    ],
    "equipBackgroundId": 0,
    "hasBackgrounds": [
        true,
        false
    ]
}
)");
}

TEST_F(SaveDataManagerTest, FirstStartMakesANewGameSizedToTheCatalogues) {
    // These sizes differ from those of `SetUp`, so 5 and 3 flags and a random level of 17 can only
    // have come from the current parameters.
    SetCatalogue(5, 3, 17);
    SaveDataManager::Load(engine);
    const SaveData stored = Stored();
    EXPECT_EQ(stored, record());
    EXPECT_EQ(stored.hasSkins, (Flags{true, false, false, false, false}));
    EXPECT_EQ(stored.hasBackgrounds, (Flags{true, false, false}));
    EXPECT_TRUE(stored.isFirstTime);
    EXPECT_EQ(stored.coins, 0);
    EXPECT_EQ(stored.achievedLevel, 0);
    EXPECT_EQ(stored.randomLevel, 17);
    EXPECT_TRUE(stored.achievedLevelLog.empty());
    EXPECT_TRUE(stored.dailyBonusEarnedDate.empty());
}

TEST_F(SaveDataManagerTest, EveryLoadReplacesTheRecordWithTheFilesContent) {
    SaveDataManager::Load(engine);
    // Kept only to compare addresses after the next load; it is not dereferenced.
    const SaveData* before = SaveDataManager::saveData.get();
    SaveData edited = record();
    edited.coins = 1234;
    edited.dailyBonusEarnedDate = "2024-05-01";
    edited.achievedLevelLog = {4, 9};
    // The file changes without a call to `Save`, so the values found afterwards must have been
    // read from disk and not left over in memory.
    WriteFile(file(), SaveDataManager::Serialize(edited));
    SaveDataManager::Load(engine);
    EXPECT_NE(SaveDataManager::saveData.get(), before);
    EXPECT_EQ(record(), edited);
}

TEST_F(SaveDataManagerTest, SerialisedRecordsParseBackUnchanged) {
    SaveData d;
    d.isFirstTime = false;
    // Quotes and a backslash must be escaped and the other letters must survive as UTF-8, or the
    // text would not come back equal.
    d.dailyBonusEarnedDate = "día \"7\" \\ 日";
    d.achievedLevel = INT32_MAX;
    d.coins = INT32_MAX;
    d.achievedLevelLog = {0, 99, 42, 1, 2, 3, 4, 5, 6, 7};
    d.randomLevel = 55;
    d.isHardLevel = true;
    d.achievedHardLevel = 3;
    d.equipSkinId = 14;
    // Forty flags against a catalogue of 3, and no background flags against 2, both come back as
    // they are. Parsing neither trims nor pads the lists; growing them to the catalogue is left to
    // `Load`.
    d.hasSkins = Flags(40, true);
    d.equipBackgroundId = 9;  // beyond the catalogue: kept, shown as nothing equipped
    d.hasBackgrounds = {};
    const auto parsed = SaveDataManager::Parse(SaveDataManager::Serialize(d), SaveData());
    EXPECT_EQ(parsed.outcome, Outcome::Valid);
    EXPECT_EQ(parsed.data, d);
}

// A stored file against the current catalogues: short lists grow with not-owned entries and the file is
// rewritten once; lists that already fit, or are longer, are left and the file is not touched.
struct Upgrade {
    // Also the suffix of the test's name, so it must be unique in the suite and hold only letters,
    // digits and underscores.
    std::string name;
    Flags storedSkins, storedBackgrounds;
    int skins, backgrounds;
    Flags expectedSkins, expectedBackgrounds;
    // Whether `Load` has to replace the file, seen from its inode.
    bool rewritten;
};
// googletest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Upgrade& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataUpgradeTest : public SaveDataManagerTest, public ::testing::WithParamInterface<Upgrade> {};

TEST_P(SaveDataUpgradeTest, OwnedListsFollowTheCatalogues) {
    const Upgrade& u = GetParam();
    SaveData stored;
    stored.coins = 300;
    // In the case with 2 skins the valid ids are 0 and 1, yet 2 is expected back below: loading
    // does not correct an equipped id that lies beyond the catalogue.
    stored.equipSkinId = 2;
    stored.hasSkins = u.storedSkins;
    stored.hasBackgrounds = u.storedBackgrounds;
    WriteFile(file(), SaveDataManager::Serialize(stored));
    const ino_t before = Inode(file());
    // Changed only after the file is written, as when a player with an old save starts a game
    // whose catalogues have since grown.
    SetCatalogue(u.skins, u.backgrounds);

    SaveDataManager::Load(engine);

    EXPECT_EQ(record().hasSkins, u.expectedSkins);
    EXPECT_EQ(record().hasBackgrounds, u.expectedBackgrounds);
    EXPECT_EQ(record().coins, 300);
    EXPECT_EQ(record().equipSkinId, 2);
    // Checks both directions: a list that grew must reach the disk, and a file that already fits
    // must not be written again at each scene start.
    EXPECT_EQ(Inode(file()) != before, u.rewritten);
    EXPECT_EQ(Stored(), record());
    // Surplus flags survive a later save.
    SaveDataManager::Save(engine);
    EXPECT_EQ(Stored().hasSkins, u.expectedSkins);
}

// In the first case 5 stored flags meet 7 skins, so two false entries are appended and the first
// five keep their places. In the last case 4 flags meet 3 skins; the fourth stays and the file is
// left alone. The lists with no owned item stay that way, so loading does not hand out the first
// item to an existing save.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataUpgradeTest,
    ::testing::Values(Upgrade{"SkinCatalogueGrewFromFiveToSeven",
                              {true, false, true, false, true},
                              {true, false, false},
                              7,
                              3,
                              {true, false, true, false, true, false, false},
                              {true, false, false},
                              true},
                      Upgrade{"MoreBackgroundsThanSkins",
                              Flags(6, false),
                              {true, true, false, false, false, false},
                              6,
                              10,
                              Flags(6, false),
                              {true, true, false, false, false, false, false, false, false, false},
                              true},
                      Upgrade{"BothGrew", {true}, {true}, 2, 2, {true, false}, {true, false}, true},
                      Upgrade{"ListsAlreadyFit",
                              {true, false, true},
                              {true, true},
                              3,
                              2,
                              {true, false, true},
                              {true, true},
                              false},
                      Upgrade{"MoreFlagsThanItems",
                              {true, false, true, true},
                              {true, false, false},
                              3,
                              2,
                              {true, false, true, true},
                              {true, false, false},
                              false}),
    [](const auto& info) { return info.param.name; });

// A file that holds no save record is moved aside byte for byte, never overwritten, and play goes on.
struct Unreadable {
    std::string name;
    std::string text;
};
// Keeps the file text, which can be very long or hold NUL bytes, out of the failure output.
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataUnreadableTest : public SaveDataManagerTest,
                               public ::testing::WithParamInterface<Unreadable> {};

TEST_P(SaveDataUnreadableTest, IsMovedAsideAndANewGameStarts) {
    WriteFile(file(), GetParam().text);
    // Marks the end of the log so far, so that only the lines written by the load below are
    // counted.
    const auto cursor = engine.log.count();

    SaveDataManager::Load(engine);

    ASSERT_TRUE(SaveDataManager::saveData);
    EXPECT_EQ(record().hasSkins, (Flags{true, false, false}));
    EXPECT_EQ(record().coins, 0);
    EXPECT_EQ(SaveDataManager::Parse(ReadFile(file()), SaveData()).outcome, Outcome::Valid);
    const auto aside = FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix);
    // Exactly one copy, holding the original bytes, and the single log line gives its path so that
    // the file can be found again.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().text);
    EXPECT_EQ(fs::path(aside[0]).extension(), ".json");
    const auto lines = engine.log.LinesSince(cursor);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
}

// Called while the parameters are being built, before any `SetUp` has run, so it sets the
// catalogues itself. Half of a serialized record has no closing brace and is therefore not valid
// JSON.
std::string Truncated() {
    SetCatalogue(3, 2);
    const std::string whole = SaveDataManager::Serialize(SaveData());
    return whole.substr(0, whole.size() / 2);
}

// The array and the number are valid JSON but not objects, so they hold no record. The last text
// is a proper object with a coins member; its padding alone is as long as the limit, so the whole
// file exceeds it and is refused for its size.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataUnreadableTest,
    ::testing::Values(Unreadable{"Empty", ""}, Unreadable{"Truncated", Truncated()},
                      Unreadable{"NotJson", "coins=5\n"}, Unreadable{"Array", "[true, 1]"},
                      Unreadable{"Number", "42"}, Unreadable{"NulBytes", std::string(8, '\0')},
                      Unreadable{"TooLarge", "{\"coins\": 1, \"pad\": \"" +
                                                 std::string(SaveDataManager::kMaxFileBytes, 'x') + "\"}"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveDataManagerTest, UnreadableFileKeepsThisSessionsProgress) {
    SaveDataManager::Load(engine);
    record().coins = 500;
    record().achievedLevel = 12;
    ASSERT_TRUE(SaveDataManager::Save(engine));
    WriteFile(file(), "{\"coins\": 5");  // damaged behind the game's back

    // Here a record from this session is in memory, so the load falls back on it and not on a new
    // game: 500 coins and level 12, not zeros.
    SaveDataManager::Load(engine);

    EXPECT_EQ(record().coins, 500);
    EXPECT_EQ(record().achievedLevel, 12);
    EXPECT_EQ(Stored().coins, 500) << "the good state is written back at once";
    EXPECT_EQ(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).size(), 1u);
    // A second damaged file within the same second gets a name of its own.
    WriteFile(file(), "");
    SaveDataManager::Load(engine);
    // The first copy must still be there. A name built from the time alone would let the second
    // overwrite it.
    EXPECT_EQ(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).size(), 2u);
}

// Runs `f` on a thread that has given up root's right to read any file (capabilities are per thread), so
// that a file's mode bars the game as it bars a player's account.
void WithoutReadOverride(const std::function<void()>& f) {
    // The thread ends after `f`, and its reduced rights end with it, so nothing has to be restored
    // and the main thread keeps its own.
    std::thread t([&] {
        // Process id 0 means the calling thread. Version 3 of the interface passes the capability
        // sets as two 32-bit halves, hence the array of two below.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct caps[2]{};
        ASSERT_EQ(::syscall(SYS_capget, &header, caps), 0);
        // The capability number divided by 32 picks the half and the remainder picks the bit.
        // These two are numbers 1 and 2, so both bits are cleared in the first half. Only the
        // effective set is changed, as that is the one the kernel checks when a file is opened.
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH})
            caps[cap / 32].effective &= ~(1u << (cap % 32));
        ASSERT_EQ(::syscall(SYS_capset, &header, caps), 0);
        f();
    });
    // Waits for `f` to finish, so the caller can use what it changed without further locking.
    t.join();
}

// A file that cannot be read for the moment is not damaged: it stays where it is, nothing is written over it,
// and the game plays from memory until a later scene start reads it.
TEST_F(SaveDataManagerTest, AFileThatCannotBeReadIsLeftInPlace) {
    SaveData stored;
    stored.coins = 300;
    stored.achievedLevel = 40;
    WriteFile(file(), SaveDataManager::Serialize(stored));
    const std::string original = ReadFile(file());
    fs::permissions(file(), fs::perms::none);

    WithoutReadOverride([&] {
        const auto cursor = engine.log.count();
        SaveDataManager::Load(engine);
        ASSERT_TRUE(SaveDataManager::saveData);
        EXPECT_EQ(record().coins, 0) << "a new game, in memory";
        const auto lines = engine.log.LinesSince(cursor);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("left in place"), std::string::npos) << lines[0];
        record().coins = 200;
        // This run has never read the file, so it may hold more progress than memory does. Writing
        // 200 coins over the stored 300 would lose it.
        EXPECT_FALSE(SaveDataManager::Save(engine)) << "the player's file is never replaced unread";
        SaveDataManager::Load(engine);  // still barred: play goes on from memory
        EXPECT_EQ(record().coins, 200);
    });
    EXPECT_EQ(ReadFile(file()), original);
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).empty());

    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    // The 200 coins played in memory give way to the file's 300, because the run had not yet read
    // the file when it earned them.
    SaveDataManager::Load(engine);
    EXPECT_EQ(record().coins, 300) << "once readable, the file's progress is the game's";
    EXPECT_EQ(record().achievedLevel, 40);
    record().coins = 310;
    EXPECT_TRUE(SaveDataManager::Save(engine));

    // Barred after a good read in this run: the record in memory is the latest progress and stays in play.
    fs::permissions(file(), fs::perms::none);
    // The reverse of the case above: the file was read and saved in this run, so memory is at
    // least as new as the disk and its 310 coins stay.
    WithoutReadOverride([&] { SaveDataManager::Load(engine); });
    EXPECT_EQ(record().coins, 310);
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).empty());
}

// Whatever the game can hold, it writes within its own read limit and reads back unchanged.
TEST_F(SaveDataManagerTest, TheLargestRecordRoundTrips) {
    // With catalogues as long as the longest list there is nothing for `Load` to append, so the
    // record can come back exactly equal.
    SetCatalogue(static_cast<int>(SaveData::kMaxOwned), static_cast<int>(SaveData::kMaxOwned));
    SaveData d;
    d.isFirstTime = false;
    d.dailyBonusEarnedDate = std::string(SaveData::kMaxTextBytes, '\x01');  // six bytes each when escaped
    d.achievedLevel = d.coins = d.randomLevel = d.achievedHardLevel = INT32_MAX;
    d.equipSkinId = d.equipBackgroundId = INT32_MAX;
    d.achievedLevelLog = SaveData::LevelLog(SaveData::kMaxLevelLog, INT32_MAX);
    d.hasSkins = d.hasBackgrounds = SaveData::OwnedList(SaveData::kMaxOwned, false);
    const std::string text = SaveDataManager::Serialize(d);
    // If the longest output passed the read limit, the game would refuse its own save at the next
    // start and move it aside.
    EXPECT_LE(text.size(), SaveDataManager::kMaxFileBytes);
    WriteFile(file(), text);
    const auto cursor = engine.log.count();
    SaveDataManager::Load(engine);
    EXPECT_EQ(record(), d);
    // A silent load shows that nothing was repaired or dropped, even with every number at its
    // maximum.
    EXPECT_TRUE(engine.log.LinesSince(cursor).empty());
}

// One member missing, of the wrong JSON type or impossible: what can be kept is kept, the rest takes the
// new-game value; every other member is kept. The original is copied aside before the repaired record is
// written, and one line names the member.
struct BadMember {
    std::string name;
    std::string member;
    nlohmann::json value;  // null: the member is removed
    // Turns the good record into the one `Load` should produce. `fresh` is a new-game record, the
    // source of the value for a member that cannot be kept.
    std::function<void(SaveData& expected, const SaveData& fresh)> repair;
    bool reported = true;  // false: nothing was lost, so nothing is repaired
};
void PrintTo(const BadMember& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataBadMemberTest : public SaveDataManagerTest, public ::testing::WithParamInterface<BadMember> {};

TEST_P(SaveDataBadMemberTest, KeepsWhatItCanAndKeepsTheOriginal) {
    const BadMember& c = GetParam();
    // Each member differs from its new-game value, so one that was reset by mistake shows up in
    // the comparison with `expected`.
    SaveData good;
    good.isFirstTime = false;
    good.dailyBonusEarnedDate = "x";
    good.achievedLevel = 7;
    good.coins = 450;
    good.achievedLevelLog = {3, 4};
    good.randomLevel = 33;
    good.isHardLevel = true;
    good.achievedHardLevel = 2;
    good.equipSkinId = 1;
    good.hasSkins = {true, true, false};
    good.equipBackgroundId = 1;
    good.hasBackgrounds = {true, true};
    nlohmann::json j = nlohmann::json::parse(SaveDataManager::Serialize(good));
    if (c.value.is_null())
        j.erase(c.member);
    else
        j[c.member] = c.value;
    // `dump` writes one compact line with sorted keys, unlike the layout of `Serialize`. The byte
    // comparison further down therefore also proves that the file was copied as it stood and not
    // written out again.
    const std::string original = j.dump();
    WriteFile(file(), original);
    const auto cursor = engine.log.count();

    SaveDataManager::Load(engine);

    SaveData expected = good;
    // Only the damaged member is changed, so the comparison below also checks that all the others
    // were kept.
    c.repair(expected, SaveData());
    // Owned lists that took the new-game value grow to the catalogues like any short list.
    expected.hasSkins.resize(std::max<std::size_t>(expected.hasSkins.size(), 3), false);
    expected.hasBackgrounds.resize(std::max<std::size_t>(expected.hasBackgrounds.size(), 2), false);
    EXPECT_EQ(record(), expected);
    const auto lines = engine.log.LinesSince(cursor);
    const auto aside = FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix);
    // The value was read without loss, so there must be neither a log line nor a copy, and the
    // checks on both are skipped.
    if (!c.reported) {
        EXPECT_TRUE(lines.empty());
        EXPECT_TRUE(aside.empty());
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.member), std::string::npos) << lines[0];
    ASSERT_EQ(aside.size(), 1u);
    // The same line names the member and the copy, so a reader of the log knows what was lost and
    // where the original is.
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
    EXPECT_EQ(ReadFile(aside[0]), original) << "the original, byte for byte";
    EXPECT_EQ(Stored(), expected) << "the repaired record is written at once";
    SaveDataManager::Load(engine);
    EXPECT_EQ(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).size(), 1u)
        << "the next start reads a sound file and copies nothing";
}

using nlohmann::json;
// A null value here means that the member is removed, so a wrong type is tested with some other
// value, such as an empty array for the equipped background. 2147483648 is one more than a 32-bit
// integer holds and must not wrap to a negative level. 150.0 is a decimal in form only and is kept
// as 150, while 1.5 has no whole value and is replaced.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataBadMemberTest,
    ::testing::Values(BadMember{"MissingFirstTime", "isFirstTime", nullptr,
                                [](SaveData& e, const SaveData& f) { e.isFirstTime = f.isFirstTime; }},
                      BadMember{"FirstTimeAsNumber", "isFirstTime", 0,
                                [](SaveData& e, const SaveData& f) { e.isFirstTime = f.isFirstTime; }},
                      BadMember{"DateAsNumber", "dailyBonusEarnedDate", 20240501,
                                [](SaveData& e, const SaveData& f) {
                                    e.dailyBonusEarnedDate = f.dailyBonusEarnedDate;
                                }},
                      BadMember{"DateTooLongForADate", "dailyBonusEarnedDate",
                                std::string(SaveData::kMaxTextBytes + 1, '7'),
                                [](SaveData& e, const SaveData& f) {
                                    // The text is one byte over the limit. It is replaced as a
                                    // whole and not cut to fit.
                                    e.dailyBonusEarnedDate = f.dailyBonusEarnedDate;
                                }},
                      BadMember{"CoinsAsText", "coins", "lots",
                                [](SaveData& e, const SaveData& f) { e.coins = f.coins; }},
                      BadMember{"CoinsAsWholeDecimal", "coins", 150.0,
                                [](SaveData& e, const SaveData&) { e.coins = 150; }, false},
                      BadMember{"CoinsNegative", "coins", -3,
                                [](SaveData& e, const SaveData& f) { e.coins = f.coins; }},
                      BadMember{"LevelFractional", "achievedLevel", 1.5,
                                [](SaveData& e, const SaveData& f) { e.achievedLevel = f.achievedLevel; }},
                      BadMember{"LevelNegative", "achievedLevel", -4,
                                [](SaveData& e, const SaveData& f) { e.achievedLevel = f.achievedLevel; }},
                      BadMember{"LevelBeyond32Bits", "achievedLevel", 2147483648LL,
                                [](SaveData& e, const SaveData& f) { e.achievedLevel = f.achievedLevel; }},
                      BadMember{"LogWithText", "achievedLevelLog", json::array({1, "2", -3, 4.0}),
                                [](SaveData& e, const SaveData&) {
                                    // From 1, "2", -3 and 4.0 the text and the negative level are
                                    // dropped, and 4.0 is kept as 4.
                                    e.achievedLevelLog = {1, 4};
                                }},
                      BadMember{
                          "LogLongerThanTen", "achievedLevelLog",
                          json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                          [](SaveData& e, const SaveData&) {
                              // Of twelve entries the last ten stay, so the oldest levels, 1 and
                              // 2, are the ones to go.
                              e.achievedLevelLog = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
                          }},
                      BadMember{
                          "LogNotAList", "achievedLevelLog", json::object(),
                          [](SaveData& e, const SaveData& f) { e.achievedLevelLog = f.achievedLevelLog; }},
                      BadMember{"MissingRandomLevel", "randomLevel", nullptr,
                                [](SaveData& e, const SaveData& f) { e.randomLevel = f.randomLevel; }},
                      BadMember{"HardLevelAsText", "isHardLevel", "true",
                                [](SaveData& e, const SaveData& f) { e.isHardLevel = f.isHardLevel; }},
                      BadMember{"SkinsAsText", "hasSkins", "yes",
                                [](SaveData& e, const SaveData& f) { e.hasSkins = f.hasSkins; }},
                      BadMember{"SkinsWithANumber", "hasSkins", json::array({true, 1, true}),
                                [](SaveData& e, const SaveData&) {
                                    // The bad entry becomes false but keeps its place. Removing it
                                    // would shift the third flag onto the second skin.
                                    e.hasSkins = {true, false, true};
                                }},
                      BadMember{"FirstSkinAsText", "hasSkins", json::array({"x", true}),
                                [](SaveData& e, const SaveData&) {
                                    // The first entry falls back to the new-game value, where the
                                    // first skin is owned, so it becomes true and not false. The
                                    // list then grows to three with a false entry.
                                    e.hasSkins = {true, true};
                                }},
                      BadMember{"MissingBackgrounds", "hasBackgrounds", nullptr,
                                [](SaveData& e, const SaveData& f) { e.hasBackgrounds = f.hasBackgrounds; }},
                      BadMember{
                          "EquippedBackgroundNull", "equipBackgroundId", json::array(),
                          [](SaveData& e, const SaveData& f) { e.equipBackgroundId = f.equipBackgroundId; }}),
    [](const auto& info) { return info.param.name; });

// A save killed in an earlier run leaves its temporary; the first load of the folder removes it.
TEST_F(SaveDataManagerTest, LoadRemovesTemporariesLeftByAKilledSave) {
    // Only the prefix marks a file as a temporary; the ending is arbitrary.
    const fs::path leftover = dir.path() / (std::string(SaveDataManager::kTemporaryPrefix) + "Ab12Cd");
    WriteFile(leftover, "{\"isFirstTi");
    SaveDataManager::Load(engine);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SaveDataManagerTest, SaveBeforeAnyLoadWritesNothing) {
    // With no record loaded there is nothing to write. The call reports failure and logs one line,
    // and it must not create a file that a later load would take for a real save.
    EXPECT_FALSE(SaveDataManager::Save(engine));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(engine.log.count(), 1u);
}

// The game goes on with its progress in memory, the file keeps the last good save, and the next save retries.
void ExpectFailedSaveKeepsTheFile(Engine& engine, const fs::path& file) {
    const std::string before = ReadFile(file);
    // The check for 200 further down relies on a balance of 0 on entry, so callers load a new game
    // first.
    SaveDataManager::saveData->coins += 200;
    const auto cursor = engine.log.count();
    EXPECT_FALSE(SaveDataManager::Save(engine));
    EXPECT_EQ(engine.log.LinesSince(cursor).size(), 1u);
    EXPECT_EQ(ReadFile(file), before);
    // A failed save does not roll the record back: memory keeps the 200 coins while the file still
    // has the older state.
    EXPECT_EQ(SaveDataManager::saveData->coins, 200);
    EXPECT_TRUE(FilesStartingWith(file.parent_path(), SaveDataManager::kTemporaryPrefix).empty());
}

TEST_F(SaveDataManagerTest, ReadOnlyDirectory) {
    const fs::path data = dir.path() / "ro";
    fs::create_directory(data);
    // A second engine on a subfolder, so that only this folder becomes read-only and the fixture's
    // own stays writable.
    Engine roEngine{AppData(data), Resources(data)};
    ScratchMount mount(data, "size=1m");
    // Root is not held back by permission bits, so without a mount there is no way to make the
    // folder refuse its writes.
    if (::geteuid() == 0 && !mount.mounted())
        GTEST_SKIP() << "running as root without mount: cannot make a read-only directory";
    // Loads while the folder can still be written, which leaves a good file with 0 coins for the
    // failed save to preserve.
    SaveDataManager::Load(roEngine);
    if (mount.mounted())
        ASSERT_TRUE(mount.Remount(MS_RDONLY));
    else
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);

    const std::string path = SaveDataManager::GetSaveDataFilePath(roEngine);
    ExpectFailedSaveKeepsTheFile(roEngine, path);
    SaveDataManager::Load(roEngine);  // a scene start does not fall back to the older file
    EXPECT_EQ(record().coins, 200);

    if (mount.mounted())
        ASSERT_TRUE(mount.Remount(0));
    else
        fs::permissions(data, fs::perms::owner_all);
    SaveDataManager::Load(roEngine);  // the next scene start writes the kept progress
    EXPECT_EQ(SaveDataManager::Parse(ReadFile(path), SaveData()).data.coins, 200);
    // Changed in memory only. Getting 200 back from the next load shows that the file is the
    // source again and that memory is no longer preferred after the failed save.
    record().coins = 0;
    SaveDataManager::Load(roEngine);  // and from then on reads the file again
    EXPECT_EQ(record().coins, 200);
}

TEST_F(SaveDataManagerTest, DiskFull) {
    const fs::path data = dir.path() / "full";
    fs::create_directory(data);
    Engine fullEngine{AppData(data), Resources(data)};
    ScratchMount mount(data, "size=64k");
    if (!mount.mounted())
        GTEST_SKIP() << "needs root and mount to make a tiny file system";
    // The first file must be written before the space is used up, since the helper below compares
    // the file before and after the failed save.
    SaveDataManager::Load(fullEngine);
    const fs::path filler = mount.Fill();
    ExpectFailedSaveKeepsTheFile(fullEngine, SaveDataManager::GetSaveDataFilePath(fullEngine));
    // The file still says 0 coins here, so a plain read would throw away the 200.
    SaveDataManager::Load(fullEngine);
    EXPECT_EQ(record().coins, 200) << "the progress made since the last good save stays in play";

    // Frees the space again. The save then succeeds, and the load after it must find the same 200
    // coins.
    fs::remove(filler);
    EXPECT_TRUE(SaveDataManager::Save(fullEngine));
    SaveDataManager::Load(fullEngine);
    EXPECT_EQ(record().coins, 200);
}

// The remote-configuration save may come from a service thread while the main thread saves or starts a scene.
TEST_F(SaveDataManagerTest, SavesFromTwoThreadsNeverInterleave) {
    SaveDataManager::Load(engine);
    // Saved before the second thread starts, so every record that either thread writes or reloads
    // holds 777, and any other number at the end means a mixed or lost write.
    record().coins = 777;
    ASSERT_TRUE(SaveDataManager::Save(engine));
    constexpr int kSaves = 150;
    // Each thread has a counter of its own, and this one is read only after the join, so no lock
    // is needed.
    int failures = 0;
    std::thread service([&] {
        for (int i = 0; i < kSaves; ++i)
            if (!SaveDataManager::Save(engine))
                ++failures;
    });
    int mainFailures = 0;
    for (int i = 0; i < kSaves; ++i) {
        if (!SaveDataManager::Save(engine))
            ++mainFailures;
        if (i % 10 == 0)
            SaveDataManager::Load(engine);  // a scene start replaces the record meanwhile
    }
    // The file and the folder are checked only after both threads have stopped; before that, a
    // temporary could belong to a save still under way.
    service.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mainFailures, 0);
    const auto parsed = SaveDataManager::Parse(ReadFile(file()), SaveData());
    EXPECT_EQ(parsed.outcome, Outcome::Valid);
    EXPECT_EQ(parsed.data.coins, 777);
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kTemporaryPrefix).empty());
    // A load that had seen a half-written file would have moved it aside, so an empty list shows
    // that none of the 15 loads in the loop did.
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).empty());
}

}  // namespace
}  // namespace wp
