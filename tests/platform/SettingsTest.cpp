// The settings file: defaults when there is none, what is saved comes back, a file that cannot be read is
// kept aside and the defaults are used.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/AppData.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { std::ofstream(dir.path() / SettingsStore::kFileName) << text; }
    std::string Read(const char* name) {
        std::ifstream in(dir.path() / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    TempFolder dir;
    AppData appData{dir.path()};
    Log log;
};

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndOneLine) {
    EXPECT_EQ(SettingsStore::Load(appData, log), Settings{});
    EXPECT_EQ(log.count(), 1u);
    const Settings defaults;
    EXPECT_TRUE(defaults.effects && defaults.music && defaults.vibration && !defaults.reducedMotion);
    EXPECT_TRUE(defaults.language.empty());
}

TEST_F(SettingsTest, WhatIsSavedComesBack) {
    Settings s;
    s.effects = false;
    s.music = false;
    s.volume = 0.25f;
    s.vibration = false;
    s.reducedMotion = true;
    s.language = "pt_BR";
    ASSERT_EQ(SettingsStore::Save(appData, s), std::nullopt);
    EXPECT_EQ(SettingsStore::Load(appData, log), s);
    EXPECT_EQ(log.count(), 0u);
    // Written whole and in place: nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(SettingsTest, EveryFileThatCannotBeReadIsKeptAsideAndTheDefaultsUsed) {
    const std::multiset<std::string> texts = {"{\"music\": fal", "[1, 2]", "\"volume\"", ""};
    for (const std::string& text : texts) {
        Write(text);
        const std::uint64_t before = log.count();
        EXPECT_EQ(SettingsStore::Load(appData, log), Settings{}) << text;
        EXPECT_EQ(log.count(), before + 1) << text;
        EXPECT_FALSE(std::filesystem::exists(dir.path() / SettingsStore::kFileName)) << text;
    }
    // One file aside for each, none replacing an earlier one (all four within the same second).
    std::multiset<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        ASSERT_EQ(name.rfind(SettingsStore::kAsidePrefix, 0), 0u) << name;
        kept.insert(Read(name.c_str()));
    }
    EXPECT_EQ(kept, texts);
}

TEST_F(SettingsTest, AMemberOfTheWrongKindTakesItsDefaultAlone) {
    Write(R"({"effects": "no", "music": false, "volume": 7, "language": "../../etc", "vibration": false})");
    const Settings s = SettingsStore::Load(appData, log);
    EXPECT_TRUE(s.effects);
    EXPECT_FALSE(s.music);
    EXPECT_EQ(s.volume, 1.0f);  // held to its range
    EXPECT_EQ(s.language, "");
    EXPECT_FALSE(s.vibration);
}

}  // namespace
}  // namespace wp
