#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "game/flow/Status.h"
#include "game/services/AnalyticsManager.h"
#include "tests/game/services/ServiceFixture.h"

namespace wp::test {
namespace {

class AnalyticsManagerTest : public ServiceFixture {
protected:
    AnalyticsManager& analytics() { return *AnalyticsManager::instance; }
    void Server(const std::string& json) { std::ofstream(local.remoteConfig->serverFile()) << json; }
    // One fetch, activation and apply, as at a start of the scene "Game".
    void Update() {
        analytics().UpdateRemoteConfig();
        Settle();
    }
    bool Logged(const std::string& line) { return engine().log.Contains(line); }
    // Every remote field as text, in the list's order.
    static std::string Dumped() {
        std::ostringstream out;
#define WP_DUMP_REMOTE(field, key, type, initial, registered) \
    out << #field << '=' << Status::field.load() << ';';
        WP_REMOTE_KEYS(WP_DUMP_REMOTE)
#undef WP_DUMP_REMOTE
        return out.str();
    }
};

TEST_F(AnalyticsManagerTest, AnEventBeforeReadinessIsNeverSentLater) {
    SaveDataManager::Load(engine());
    engine().LoadSceneNow(kScene);
    ASSERT_FALSE(Status::isAnalyticsInitialized);
    analytics().SendEvent("tapped_Refresh");
    Settle();
    ASSERT_TRUE(Status::isAnalyticsInitialized);
    analytics().SendEvent("tapped_GetDailyBonus");
    EXPECT_TRUE(local.analytics->EventsNamed("tapped_Refresh").empty());
    auto sent = local.analytics->EventsNamed("tapped_GetDailyBonus");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].parameters, (std::vector<AnalyticsService::Parameter>{{"value", std::int64_t{1}}}));
}

TEST_F(AnalyticsManagerTest, AFailedDependencyCheckTurnsEverythingOff) {
    local.analytics->SetDependencyStatus(AnalyticsService::Readiness::Missing);
    Server(R"({"ads_interval": 45.5, "ab_name": "B"})");
    Start();
    EXPECT_TRUE(Logged("analytics: the dependency check reported Missing; analytics stays off for this run"));
    for (int i = 0; i < 3; ++i)
        Update();
    analytics().SendEvent("tapped_Refresh");
    analytics().SendErrorLog("boom");
    EXPECT_FALSE(analytics().activatedRC);
    EXPECT_EQ(local.remoteConfig->fetchCount(), 0);
    EXPECT_EQ(Status::RC_AdsInterval, 30.0);
    EXPECT_EQ(Status::RC_AbName.get(), "None");
    EXPECT_TRUE(local.analytics->Events().empty());
    EXPECT_TRUE(local.analytics->CrashLines().empty());
}

TEST_F(AnalyticsManagerTest, RegistersTheDefaultsAndReadsThemWithoutAServerFile) {
    Start();
    EXPECT_TRUE(analytics().activatedRC);
    EXPECT_TRUE(local.analytics->collectionEnabled());
    EXPECT_EQ(analytics().GetRemoteConfigValue("ads_interval").AsString(), "30");
    EXPECT_EQ(analytics().GetRemoteConfigValue("first_newskin_id").source(), ConfigValue::Source::Static);
    // No server file is a failed fetch.
    Update();
    EXPECT_TRUE(Logged("[FB]Fetch RC"));
    EXPECT_TRUE(Logged("[FB]Erorr On UpdateRemoteConfig"));
}

// Server values and what the apply step leaves in the status.
TEST_F(AnalyticsManagerTest, AppliesServerValuesByTheirKeysTypes) {
    Start();
    Server(R"({"ab_name": "B", "enable_test_push_notification": true, "ads_interval": 45.5,
               "enable_openall": "yes", "first_newskin_dialog": 4294967302, "newskin_dialog_interval": "7",
               "first_newskin_id": 3, "first_hardlevel_dialog": -1, "hardlevel_dialog_interval": 9})");
    Update();
    EXPECT_EQ(Status::RC_AbName.get(), "B");
    EXPECT_TRUE(Status::RC_EnableTestPushNotification);
    EXPECT_EQ(Status::RC_AdsInterval, 45.5);
    EXPECT_TRUE(Status::RC_EnableOpenAll);
    EXPECT_EQ(Status::RC_FirstNewSkinDialog, 6);  // 2^32 + 6: the low 32 bits
    EXPECT_EQ(Status::RC_NewSkinDialogInterval, 7);
    EXPECT_EQ(Status::RC_FirstNewSkinId, 3);
    EXPECT_EQ(Status::RC_FirstHardLevelDialog, -1);
    EXPECT_EQ(Status::RC_HardLevelDialogInterval, 9);
    EXPECT_TRUE(Logged("[FB]RC_AbName=B"));
    EXPECT_EQ(local.analytics->UserProperties().at("ab_name"), "B");
}

// The registered defaults and the fields' start values are one list: an apply with nothing on the server
// changes no field.
TEST_F(AnalyticsManagerTest, AnApplyOfTheDefaultsChangesNoField) {
    Start();
    Server("{}");
    const std::string before = Dumped();
    Update();
    EXPECT_TRUE(Logged("[FB]RC_AbName=None"));
    EXPECT_EQ(Dumped(), before);
}

TEST_F(AnalyticsManagerTest, AnAbNameWithALineBreakStaysOnItsOwnLogLine) {
    Start();
    Server(R"({"ab_name": "B\n[FB]Erorr On UpdateRemoteConfig"})");
    const auto before = engine().log.count();
    Update();
    EXPECT_EQ(Status::RC_AbName.get(), "B\n[FB]Erorr On UpdateRemoteConfig") << "the value itself is kept";
    for (const std::string& line : engine().log.LinesSince(before))
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    EXPECT_TRUE(Logged("[FB]RC_AbName=B\\n[FB]Erorr On UpdateRemoteConfig"));
}

TEST_F(AnalyticsManagerTest, AValueThatDoesNotConvertStopsTheApplyAtItsKey) {
    Start();
    SaveDataManager::saveData->isFirstTime = true;
    Server(R"({"ab_name": "B", "enable_test_push_notification": true, "ads_interval": "soon",
               "enable_openall": true, "hardlevel_dialog_interval": 9})");
    Update();
    EXPECT_EQ(Status::RC_AbName.get(), "B");
    EXPECT_TRUE(Status::RC_EnableTestPushNotification);
    EXPECT_EQ(Status::RC_AdsInterval, 30.0);
    EXPECT_FALSE(Status::RC_EnableOpenAll);
    EXPECT_EQ(Status::RC_HardLevelDialogInterval, 6);
    EXPECT_FALSE(Logged("[FB]RC_AbName="));
    EXPECT_TRUE(local.analytics->UserProperties().empty());
    EXPECT_TRUE(SaveDataManager::saveData->isFirstTime);
}

TEST_F(AnalyticsManagerTest, AFetchFailureKeepsThePreviousValues) {
    Start();
    Server(R"({"ads_interval": 45.5})");
    Update();
    ASSERT_EQ(Status::RC_AdsInterval, 45.5);
    Server(R"({"ads_interval": 60)");  // malformed
    Update();
    EXPECT_EQ(Status::RC_AdsInterval, 45.5);
    EXPECT_TRUE(Logged("[FB]Erorr On UpdateRemoteConfig"));
}

TEST_F(AnalyticsManagerTest, InstallPropertiesOncePerInstallWithTheDateOfTheFirstSuccess) {
    clock->Set({2024, 3, 5, 23, 30, 0});
    clock->SetUtcOffset(-3600);  // local 23:30 is 00:30 of the next day in UTC
    Start();
    ASSERT_TRUE(SaveDataManager::saveData->isFirstTime);
    local.remoteConfig->SetFetchFailure(true);
    Update();
    EXPECT_TRUE(local.analytics->UserProperties().empty());

    clock->Advance(86400);
    local.remoteConfig->SetFetchFailure(false);
    Server(R"({"ab_name": "A"})");
    Update();
    auto properties = local.analytics->UserProperties();
    EXPECT_EQ(properties["installed_version"], AnalyticsManager::kAppVersion);
    EXPECT_EQ(properties["installed_date"], "20240307");
    EXPECT_EQ(properties["ab_name"], "A");
    // Saved at once: a scene start reads the file again.
    SaveDataManager::Load(engine());
    EXPECT_FALSE(SaveDataManager::saveData->isFirstTime);

    clock->Advance(86400);
    Server(R"({"ab_name": "C"})");
    Update();
    properties = local.analytics->UserProperties();
    EXPECT_EQ(properties["installed_date"], "20240307");
    EXPECT_EQ(properties["ab_name"], "C");
}

TEST_F(AnalyticsManagerTest, ASecondCopyDestroysItselfWithoutASecondStartUp) {
    Start();
    AnalyticsManager* first = AnalyticsManager::instance.get();
    engine().LoadSceneNow(kScene);
    Settle();
    EXPECT_EQ(AnalyticsManager::instance.get(), first);
    EXPECT_EQ(local.analytics->dependencyChecks(), 1);
}

// A remote service whose completions arrive on a thread of their own, as a device's may: the apply step
// runs there while the frame loop reads the status and saves.
class ForeignThreadRemoteConfig : public RemoteConfigService {
public:
    ~ForeignThreadRemoteConfig() override { Join(); }
    void SetDefaults(std::vector<Default>, std::function<void()> done) override { Run(std::move(done)); }
    void Fetch(double, std::function<void(FetchStatus)> done) override {
        Run([done = std::move(done)] { done(FetchStatus::Succeeded); });
    }
    void Activate(std::function<void(bool)> done) override {
        Run([done = std::move(done)] { done(true); });
    }
    ConfigValue GetValue(const std::string& key) const override {
        if (key == "ab_name")
            return {"T", ConfigValue::Source::Remote};
        if (key == "ads_interval")
            return {"12.5", ConfigValue::Source::Remote};
        return {};
    }
    // Joins every thread, including those started by completions while joining.
    void Join() {
        for (;;) {
            std::vector<std::thread> running;
            {
                std::lock_guard lock(mutex_);
                running.swap(threads_);
            }
            if (running.empty())
                return;
            for (auto& t : running)
                t.join();
        }
    }

private:
    void Run(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

TEST_F(AnalyticsManagerTest, AnApplyOffTheMainThreadSavesOnTheMainThreadOnly) {
    auto foreign = std::make_shared<ForeignThreadRemoteConfig>();
    engine().services.remoteConfig = foreign;
    SaveDataManager::Load(engine());
    engine().LoadSceneNow(kScene);
    host.Step(0);  // readiness: the defaults are registered on the foreign thread
    foreign->Join();
    ASSERT_TRUE(analytics().activatedRC);
    ASSERT_TRUE(SaveDataManager::saveData->isFirstTime);
    analytics().UpdateRemoteConfig();
    // The fetch and the activation complete on their own threads while the frame loop goes on, reading the
    // fields the apply writes and saving the record.
    for (int i = 0; i < 50; ++i) {
        (void)Status::RC_AbName.get();
        (void)Status::RC_AdsInterval.load();
        SaveDataManager::saveData->coins += 1;
        SaveDataManager::Save(engine());
        host.Step(0);
    }
    foreign->Join();
    for (int i = 0; i < 3; ++i)
        host.Step(0);
    EXPECT_EQ(Status::RC_AbName.get(), "T");
    EXPECT_EQ(Status::RC_AdsInterval, 12.5);
    EXPECT_FALSE(SaveDataManager::saveData->isFirstTime);
    EXPECT_EQ(local.analytics->UserProperties().at("ab_name"), "T");
    SaveDataManager::Load(engine());
    EXPECT_FALSE(SaveDataManager::saveData->isFirstTime);
    EXPECT_EQ(SaveDataManager::saveData->coins, 50);
}

// A remote service that keeps every completion it is given until the test lets it go, as a worker holds a
// queued job.
class HeldRemoteConfig : public RemoteConfigService {
public:
    void SetDefaults(std::vector<Default>, std::function<void()> done) override { done(); }
    void Fetch(double, std::function<void(FetchStatus)> done) override { fetches.push_back(std::move(done)); }
    void Activate(std::function<void(bool)> done) override { activations.push_back(std::move(done)); }
    ConfigValue GetValue(const std::string&) const override { return {}; }

    std::vector<std::function<void(FetchStatus)>> fetches;
    std::vector<std::function<void(bool)>> activations;
};

// A queued fetch must not keep its own service alive: once the engine lets the service go, the job would
// otherwise run on after the engine and its log are gone.
TEST_F(AnalyticsManagerTest, APendingFetchDoesNotKeepTheServiceAlive) {
    auto held = std::make_shared<HeldRemoteConfig>();
    engine().services.remoteConfig = held;
    Start();
    ASSERT_TRUE(analytics().activatedRC);
    analytics().UpdateRemoteConfig();
    ASSERT_EQ(held->fetches.size(), 1u);
    // The fetch completes, and the activation it asks for is left pending in turn.
    held->fetches.front()(RemoteConfigService::FetchStatus::Succeeded);
    ASSERT_EQ(held->activations.size(), 1u);
    std::weak_ptr<HeldRemoteConfig> watched = held;
    engine().services.remoteConfig.reset();
    held.reset();
    EXPECT_TRUE(watched.expired());
}

// The local service's worker reads the server file while the frame loop rewrites it and reads the values.
TEST_F(AnalyticsManagerTest, FetchesOnTheWorkerRaceNothingWithTheFrameLoop) {
    Start();
    for (int i = 0; i < 20; ++i) {
        analytics().UpdateRemoteConfig();
        local.remoteConfig->SetServerValue("ads_interval", std::to_string(30 + i));
        (void)Status::RC_AdsInterval.load();
        (void)analytics().GetRemoteConfigValue("ads_interval").AsDouble();
        host.Step(0);
    }
    Settle();
    Update();
    EXPECT_EQ(Status::RC_AdsInterval, 49.0);
}

}  // namespace
}  // namespace wp::test
