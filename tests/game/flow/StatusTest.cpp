/*
 * Checks the process-wide Status fields and the scene start done by AppConfig::Init. Status::Init
 * clears what belongs to one scene, such as the scene name and the reward state, but leaves the
 * values delivered by the analytics and remote-configuration services. AppConfig::Init sets the
 * frame pacing, resets Status, records the scene and loads the save from disk. As all of this
 * state is static, tests set the fields they depend on, except the first, which needs a fresh
 * process.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "game/flow/AppConfig.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"

namespace wp {
namespace {

using RewardedType = AdsManager::RewardedType;

// Every field as a fresh process sees it (ctest runs each test in its own process).
TEST(StatusTest, ProcessStartValuesMatchTheRemoteDefaults) {
    EXPECT_FALSE(Status::isAnalyticsInitialized);
    EXPECT_EQ(Status::sceneName, Status::SceneName::Game);
    EXPECT_EQ(Status::rewardedType, RewardedType::None);
    EXPECT_EQ(Status::RC_AbName.get(), "None");
    EXPECT_FALSE(Status::RC_EnableTestPushNotification);
    EXPECT_DOUBLE_EQ(Status::RC_AdsInterval, 30.0);
    EXPECT_FALSE(Status::RC_EnableOpenAll);
    EXPECT_EQ(Status::RC_FirstNewSkinDialog, 6);
    EXPECT_EQ(Status::RC_NewSkinDialogInterval, 6);
    EXPECT_EQ(Status::RC_FirstNewSkinId, 0);
    EXPECT_EQ(Status::RC_FirstHardLevelDialog, 21);
    EXPECT_EQ(Status::RC_HardLevelDialogInterval, 6);
}

// The fields get values other than their defaults first, so both a missed reset and an unwanted
// one would show.
TEST(StatusTest, InitResetsThePerSceneFieldsAndKeepsTheServiceOnes) {
    Status::sceneName = Status::SceneName::Skin;
    Status::isMemorizing = Status::isCheckingAnswer = Status::isDisplayedResult = true;
    Status::isGottenReward = true;  // a video from the previous scene is still open
    Status::rewardedType = RewardedType::GetHeart;
    Status::isAnalyticsInitialized = true;
    Status::RC_AbName.set("B");
    Status::RC_AdsInterval = 45.0;
    Status::RC_EnableOpenAll = true;

    Status::Init();

    EXPECT_EQ(Status::sceneName, Status::SceneName::Game);
    EXPECT_FALSE(Status::isMemorizing);
    EXPECT_FALSE(Status::isCheckingAnswer);
    EXPECT_FALSE(Status::isDisplayedResult);
    EXPECT_FALSE(Status::isGottenReward);
    EXPECT_EQ(Status::rewardedType, RewardedType::None);
    EXPECT_TRUE(Status::isAnalyticsInitialized);
    EXPECT_EQ(Status::RC_AbName.get(), "B");
    EXPECT_DOUBLE_EQ(Status::RC_AdsInterval, 45.0);
    EXPECT_TRUE(Status::RC_EnableOpenAll);
}

// The analytics and remote-configuration completions write these from their own threads.
TEST(StatusTest, ServiceFieldsMayBeWrittenFromAnotherThread) {
    Status::RC_AbName.set("B");  // other tests leave other names behind
    // Sets the lower bound that the reading loop relies on; the writer stores only 30 and above.
    Status::RC_AdsInterval = 30.0;
    std::thread service([] {
        for (int i = 0; i < 1000; ++i) {
            // Both names are one character long, so a read gives size 1 however the threads
            // interleave.
            Status::RC_AbName.set(i % 2 ? "A" : "B");
            Status::RC_AdsInterval = 30.0 + i;
            Status::RC_FirstHardLevelDialog = i;
            Status::isAnalyticsInitialized = true;
        }
    });
    std::size_t seen = 0;
    // Each pass adds 1 for the name and 1 for the interval, so 1000 passes give 2000. A
    // half-written name or interval could change the sum.
    for (int i = 0; i < 1000; ++i)
        seen += Status::RC_AbName.get().size() + (Status::RC_AdsInterval >= 30.0 ? 1 : 0);
    // After the join the last writes are certain to be visible: i is 999, which is odd, so the
    // name is A.
    service.join();
    EXPECT_EQ(seen, 2000u);
    EXPECT_EQ(Status::RC_AbName.get(), "A");
    EXPECT_EQ(Status::RC_FirstHardLevelDialog, 999);
}

TEST(AppConfigTest, InitPacesFramesLoadsTheSaveAndRecordsTheScene) {
    TempFolder dir;
    Engine engine{AppData(dir.path()), Resources(dir.path())};
    Parameters p;
    p.startRandomLevelRange = 10;
    p.skinSprites = {"a", "b"};
    p.backgroundSprites = {"c"};
    // Installs the record directly, as the temporary folder holds no asset to load. The save is
    // sized from it: two skins give two ownership flags.
    Parameters::Set(p);
    // Starts without a save in memory or on disk, so Init has to create one and write its file.
    SaveDataManager::saveData.reset();
    Status::isDisplayedResult = true;

    AppConfig::Init(engine, Status::SceneName::Skin);

    EXPECT_EQ(engine.screen.vSyncCount, 0);
    EXPECT_EQ(engine.screen.targetFrameRate, 60);
    ASSERT_TRUE(SaveDataManager::saveData);
    EXPECT_EQ(SaveDataManager::saveData->hasSkins, (std::vector<bool>{true, false}));
    EXPECT_TRUE(std::filesystem::exists(SaveDataManager::GetSaveDataFilePath(engine)));
    EXPECT_FALSE(Status::isDisplayedResult);
    EXPECT_EQ(Status::sceneName, Status::SceneName::Skin) << "the scene name is set after the reset";

    // A change left unsaved is gone at the next scene start; a saved one is there.
    SaveDataManager::saveData->coins = 200;
    AppConfig::Init(engine, Status::SceneName::Game);
    EXPECT_EQ(SaveDataManager::saveData->coins, 0);
    SaveDataManager::saveData->coins = 200;
    SaveDataManager::Save(engine);
    AppConfig::Init(engine, Status::SceneName::Game);
    EXPECT_EQ(SaveDataManager::saveData->coins, 200);
    EXPECT_EQ(Status::sceneName, Status::SceneName::Game);
}

}  // namespace
}  // namespace wp
