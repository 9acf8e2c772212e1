#include <gtest/gtest.h>
#include <sys/stat.h>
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

void SetCatalogue(int skins, int backgrounds, int startRandomLevelRange = 10) {
    Parameters p;
    p.startRandomLevelRange = startRandomLevelRange;
    for (int i = 0; i < skins; ++i)
        p.skinSprites.push_back("SkinSprite" + std::to_string(i));
    for (int i = 0; i < backgrounds; ++i)
        p.backgroundSprites.push_back("BackgroundSprite" + std::to_string(i));
    Parameters::Set(std::move(p));
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

ino_t Inode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0)
            names.push_back(e.path().string());
    return names;
}

class SaveDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetCatalogue(3, 2);
        SaveDataManager::saveData.reset();
    }
    void TearDown() override {
        SaveDataManager::saveData.reset();
        Parameters::Unload();
    }
    fs::path file() const { return SaveDataManager::GetSaveDataFilePath(engine); }
    SaveData& record() { return *SaveDataManager::saveData; }
    SaveData Stored() { return SaveDataManager::Parse(ReadFile(file()), SaveData()).data; }

    TempFolder dir;
    Engine engine{AppData(dir.path()), Resources(dir.path())};
};

TEST_F(SaveDataManagerTest, NewGameFileHasTheDocumentedLayoutByteForByte) {
    SaveDataManager::Load(engine);
    EXPECT_EQ(file(), dir.path().string() + "/savedata.json");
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
    const SaveData* before = SaveDataManager::saveData.get();
    SaveData edited = record();
    edited.coins = 1234;
    edited.dailyBonusEarnedDate = "2024-05-01";
    edited.achievedLevelLog = {4, 9};
    WriteFile(file(), SaveDataManager::Serialize(edited));
    SaveDataManager::Load(engine);
    EXPECT_NE(SaveDataManager::saveData.get(), before);
    EXPECT_EQ(record(), edited);
}

TEST_F(SaveDataManagerTest, SerialisedRecordsParseBackUnchanged) {
    SaveData d;
    d.isFirstTime = false;
    d.dailyBonusEarnedDate = "día \"7\" \\ 日";
    d.achievedLevel = INT32_MAX;
    d.coins = INT32_MIN;
    d.achievedLevelLog = {0, 99, -1, 42};
    d.randomLevel = 55;
    d.isHardLevel = true;
    d.achievedHardLevel = 3;
    d.equipSkinId = 14;
    d.hasSkins = Flags(40, true);
    d.equipBackgroundId = -2;
    d.hasBackgrounds = {};
    const auto parsed = SaveDataManager::Parse(SaveDataManager::Serialize(d), SaveData());
    EXPECT_EQ(parsed.outcome, Outcome::Valid);
    EXPECT_EQ(parsed.data, d);
}

// A stored file against the current catalogues: short lists grow with not-owned entries and the file is
// rewritten once; lists that already fit, or are longer, are left and the file is not touched.
struct Upgrade {
    std::string name;
    Flags storedSkins, storedBackgrounds;
    int skins, backgrounds;
    Flags expectedSkins, expectedBackgrounds;
    bool rewritten;
};
void PrintTo(const Upgrade& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataUpgradeTest : public SaveDataManagerTest, public ::testing::WithParamInterface<Upgrade> {};

TEST_P(SaveDataUpgradeTest, OwnedListsFollowTheCatalogues) {
    const Upgrade& u = GetParam();
    SaveData stored;
    stored.coins = 300;
    stored.equipSkinId = 2;
    stored.hasSkins = u.storedSkins;
    stored.hasBackgrounds = u.storedBackgrounds;
    WriteFile(file(), SaveDataManager::Serialize(stored));
    const ino_t before = Inode(file());
    SetCatalogue(u.skins, u.backgrounds);

    SaveDataManager::Load(engine);

    EXPECT_EQ(record().hasSkins, u.expectedSkins);
    EXPECT_EQ(record().hasBackgrounds, u.expectedBackgrounds);
    EXPECT_EQ(record().coins, 300);
    EXPECT_EQ(record().equipSkinId, 2);
    EXPECT_EQ(Inode(file()) != before, u.rewritten);
    EXPECT_EQ(Stored(), record());
    // Surplus flags survive a later save.
    SaveDataManager::Save(engine);
    EXPECT_EQ(Stored().hasSkins, u.expectedSkins);
}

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
void PrintTo(const Unreadable& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataUnreadableTest : public SaveDataManagerTest,
                               public ::testing::WithParamInterface<Unreadable> {};

TEST_P(SaveDataUnreadableTest, IsMovedAsideAndANewGameStarts) {
    WriteFile(file(), GetParam().text);
    const auto cursor = engine.log.count();

    SaveDataManager::Load(engine);

    ASSERT_TRUE(SaveDataManager::saveData);
    EXPECT_EQ(record().hasSkins, (Flags{true, false, false}));
    EXPECT_EQ(record().coins, 0);
    EXPECT_EQ(SaveDataManager::Parse(ReadFile(file()), SaveData()).outcome, Outcome::Valid);
    const auto aside = FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadFile(aside[0]), GetParam().text);
    EXPECT_EQ(fs::path(aside[0]).extension(), ".json");
    const auto lines = engine.log.LinesSince(cursor);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(aside[0]), std::string::npos) << lines[0];
}

std::string Truncated() {
    SetCatalogue(3, 2);
    const std::string whole = SaveDataManager::Serialize(SaveData());
    return whole.substr(0, whole.size() / 2);
}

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

    SaveDataManager::Load(engine);

    EXPECT_EQ(record().coins, 500);
    EXPECT_EQ(record().achievedLevel, 12);
    EXPECT_EQ(Stored().coins, 500) << "the good state is written back at once";
    EXPECT_EQ(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).size(), 1u);
    // A second damaged file within the same second gets a name of its own.
    WriteFile(file(), "");
    SaveDataManager::Load(engine);
    EXPECT_EQ(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).size(), 2u);
}

// One member missing or of the wrong JSON type takes the new-game value; every other member is kept.
struct BadMember {
    std::string name;
    std::string member;
    nlohmann::json value;  // null: the member is removed
    std::function<void(SaveData& expected, const SaveData& fresh)> repair;
};
void PrintTo(const BadMember& c, std::ostream* os) {
    *os << c.name;
}

class SaveDataBadMemberTest : public SaveDataManagerTest, public ::testing::WithParamInterface<BadMember> {};

TEST_P(SaveDataBadMemberTest, TakesTheNewGameValue) {
    const BadMember& c = GetParam();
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
    WriteFile(file(), j.dump());
    const auto cursor = engine.log.count();

    SaveDataManager::Load(engine);

    SaveData expected = good;
    c.repair(expected, SaveData());
    // Owned lists that took the new-game value grow to the catalogues like any short list.
    expected.hasSkins.resize(std::max<std::size_t>(expected.hasSkins.size(), 3), false);
    expected.hasBackgrounds.resize(std::max<std::size_t>(expected.hasBackgrounds.size(), 2), false);
    EXPECT_EQ(record(), expected);
    const auto lines = engine.log.LinesSince(cursor);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.member), std::string::npos) << lines[0];
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).empty());
}

using nlohmann::json;
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveDataBadMemberTest,
    ::testing::Values(
        BadMember{"MissingFirstTime", "isFirstTime", nullptr,
                  [](SaveData& e, const SaveData& f) { e.isFirstTime = f.isFirstTime; }},
        BadMember{"FirstTimeAsNumber", "isFirstTime", 0,
                  [](SaveData& e, const SaveData& f) { e.isFirstTime = f.isFirstTime; }},
        BadMember{"DateAsNumber", "dailyBonusEarnedDate", 20240501,
                  [](SaveData& e, const SaveData& f) { e.dailyBonusEarnedDate = f.dailyBonusEarnedDate; }},
        BadMember{"CoinsAsText", "coins", "lots", [](SaveData& e, const SaveData& f) { e.coins = f.coins; }},
        BadMember{"LevelFractional", "achievedLevel", 1.5,
                  [](SaveData& e, const SaveData& f) { e.achievedLevel = f.achievedLevel; }},
        BadMember{"LevelBeyond32Bits", "achievedLevel", 2147483648LL,
                  [](SaveData& e, const SaveData& f) { e.achievedLevel = f.achievedLevel; }},
        BadMember{"LogWithText", "achievedLevelLog", json::array({1, "2"}),
                  [](SaveData& e, const SaveData& f) { e.achievedLevelLog = f.achievedLevelLog; }},
        BadMember{"LogNotAList", "achievedLevelLog", json::object(),
                  [](SaveData& e, const SaveData& f) { e.achievedLevelLog = f.achievedLevelLog; }},
        BadMember{"MissingRandomLevel", "randomLevel", nullptr,
                  [](SaveData& e, const SaveData& f) { e.randomLevel = f.randomLevel; }},
        BadMember{"HardLevelAsText", "isHardLevel", "true",
                  [](SaveData& e, const SaveData& f) { e.isHardLevel = f.isHardLevel; }},
        BadMember{"SkinsAsText", "hasSkins", "yes",
                  [](SaveData& e, const SaveData& f) { e.hasSkins = f.hasSkins; }},
        BadMember{"SkinsWithNumbers", "hasSkins", json::array({true, 1}),
                  [](SaveData& e, const SaveData& f) { e.hasSkins = f.hasSkins; }},
        BadMember{"MissingBackgrounds", "hasBackgrounds", nullptr,
                  [](SaveData& e, const SaveData& f) { e.hasBackgrounds = f.hasBackgrounds; }},
        BadMember{"EquippedBackgroundNull", "equipBackgroundId", json::array(),
                  [](SaveData& e, const SaveData& f) { e.equipBackgroundId = f.equipBackgroundId; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(SaveDataManagerTest, LoadRemovesTemporariesLeftByAKilledSave) {
    SaveDataManager::Load(engine);
    const fs::path leftover = dir.path() / (std::string(SaveDataManager::kTemporaryPrefix) + "Ab12Cd");
    WriteFile(leftover, "{\"isFirstTi");
    SaveDataManager::Load(engine);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(SaveDataManagerTest, SaveBeforeAnyLoadWritesNothing) {
    EXPECT_FALSE(SaveDataManager::Save(engine));
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(engine.log.count(), 1u);
}

// The game goes on with its progress in memory, the file keeps the last good save, and the next save retries.
void ExpectFailedSaveKeepsTheFile(Engine& engine, const fs::path& file) {
    const std::string before = ReadFile(file);
    SaveDataManager::saveData->coins += 200;
    const auto cursor = engine.log.count();
    EXPECT_FALSE(SaveDataManager::Save(engine));
    EXPECT_EQ(engine.log.LinesSince(cursor).size(), 1u);
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(SaveDataManager::saveData->coins, 200);
    EXPECT_TRUE(FilesStartingWith(file.parent_path(), SaveDataManager::kTemporaryPrefix).empty());
}

TEST_F(SaveDataManagerTest, ReadOnlyDirectory) {
    const fs::path data = dir.path() / "ro";
    fs::create_directory(data);
    Engine roEngine{AppData(data), Resources(data)};
    ScratchMount mount(data, "size=1m");
    if (::geteuid() == 0 && !mount.mounted())
        GTEST_SKIP() << "running as root without mount: cannot make a read-only directory";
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
    SaveDataManager::Load(fullEngine);
    const fs::path filler = mount.Fill();
    ExpectFailedSaveKeepsTheFile(fullEngine, SaveDataManager::GetSaveDataFilePath(fullEngine));
    SaveDataManager::Load(fullEngine);
    EXPECT_EQ(record().coins, 200) << "the progress made since the last good save stays in play";

    fs::remove(filler);
    EXPECT_TRUE(SaveDataManager::Save(fullEngine));
    SaveDataManager::Load(fullEngine);
    EXPECT_EQ(record().coins, 200);
}

// The remote-configuration save may come from a service thread while the main thread saves or starts a scene.
TEST_F(SaveDataManagerTest, SavesFromTwoThreadsNeverInterleave) {
    SaveDataManager::Load(engine);
    record().coins = 777;
    ASSERT_TRUE(SaveDataManager::Save(engine));
    constexpr int kSaves = 150;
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
    service.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(mainFailures, 0);
    const auto parsed = SaveDataManager::Parse(ReadFile(file()), SaveData());
    EXPECT_EQ(parsed.outcome, Outcome::Valid);
    EXPECT_EQ(parsed.data.coins, 777);
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kTemporaryPrefix).empty());
    EXPECT_TRUE(FilesStartingWith(dir.path(), SaveDataManager::kCorruptPrefix).empty());
}

}  // namespace
}  // namespace wp
