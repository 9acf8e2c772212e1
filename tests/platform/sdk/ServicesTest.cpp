#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/ManualWallClock.h"

namespace wp {
namespace {

using ReviewError = StoreReviewService::ErrorCode;

// Member order matters: the host needs the folder's path, and the services are installed into the
// host's engine. Destruction runs in reverse, so the folder goes last.
class ServicesTest : public ::testing::Test {
protected:
    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
    // Keys are passed in here, whereas the key test below leaves them out and has them picked up
    // from the environment.
    LocalServices local = InstallLocalServices(
        engine, {.wallClock = std::make_shared<ManualWallClock>(), .keys = ServiceKeys{}});
};

TEST_F(ServicesTest, ReviewRequestSucceedsOrFailsByTheSwitch) {
    for (ReviewError error : {ReviewError::NoError, ReviewError::NetworkError}) {
        // The switch is set on the concrete service, and the request below reaches the same object
        // through the engine's interface.
        local.storeReview->SetRequestError(error);
        std::optional<StoreReviewService::RequestResult> result;
        engine.services.storeReview->RequestReviewInfo([&](const auto& r) { result = r; });
        EXPECT_FALSE(result) << "completes later";
        // A step of zero seconds is enough to deliver a completion, because it still runs a frame.
        host.Step(0);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->error, error);
        EXPECT_EQ(result->info != nullptr, error == ReviewError::NoError);
        // Only the pass without an error gets an info object to launch with, hence two requests
        // but one launch in the totals below.
        if (result->info) {
            bool launched = false;
            engine.services.storeReview->LaunchReview(*result->info, [&] { launched = true; });
            host.Step(0);
            EXPECT_TRUE(launched);
        }
    }
    EXPECT_EQ(local.storeReview->requests(), 2);
    EXPECT_EQ(local.storeReview->launches(), 1);
    EXPECT_EQ(local.storeReview->invalidLaunches(), 0);
}

TEST_F(ServicesTest, SocialStartUpCanBeMadeToFail) {
    SocialService& social = *engine.services.social;
    local.social->SetFailToInitialize(true);
    int completions = 0;
    social.Init([&] { ++completions; }, nullptr);
    host.Step(0);
    // The completion runs even when start-up fails, so a caller has to ask IsInitialized for the
    // outcome.
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(social.IsInitialized());
    local.social->SetFailToInitialize(false);
    // A failed start does not block another one; the same service is initialized again and both
    // calls are counted.
    social.Init([&] { ++completions; }, nullptr);
    EXPECT_FALSE(social.IsInitialized()) << "not before the completion";
    host.Step(0);
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    EXPECT_EQ(local.social->initCalls(), 2);
    EXPECT_EQ(local.social->activations(), 1);
}

TEST_F(ServicesTest, VibrationsAreRecordedWithTheirGameTime) {
    host.Advance(1.0);
    engine.services.vibration->Vibrate(3);
    engine.services.vibration->Vibrate(50);
    EXPECT_EQ(local.vibration->lengths(), (std::vector<long>{3, 50}));
    // Both vibrations start at 1.0 s. The longer one lasts 50 ms, until 1.05 s, so 1.04 falls
    // inside and 1.06 outside.
    EXPECT_TRUE(local.vibration->IsVibratingAt(1.04));
    EXPECT_FALSE(local.vibration->IsVibratingAt(1.06));
}

// Every file the services write and every log line, after each service has been used with real-looking keys.
TEST(ServiceKeysTest, KeysAreNeverWrittenOrLogged) {
    const std::string adKey = "c0ffee123";
    const std::string attributionKey = "SECRETKEY0123456789ABCDEFGHIJKLM";
    // Keys of the wrong shape would be replaced by placeholders, and the searches below would then
    // pass without proving anything.
    ASSERT_TRUE(ServiceKeys::IsValidAdAppKey(adKey));
    ASSERT_TRUE(ServiceKeys::IsValidAttributionKey(attributionKey));
    setenv(ServiceKeys::kAdAppKeyVariable, adKey.c_str(), 1);
    setenv(ServiceKeys::kAttributionKeyVariable, attributionKey.c_str(), 1);
    TempFolder dir;
    {
        // The inner scope destroys the host before the files are scanned, so output written during
        // shutdown is searched too. The folder is declared outside it and survives.
        headless::HeadlessHost host{{.dataDirectory = dir.path()}};
        Engine& engine = host.engine();
        LocalServices local = InstallLocalServices(engine);
        // Cleared as soon as the services have read them and before the assertions, so a failed
        // assertion cannot leave them set for later tests.
        unsetenv(ServiceKeys::kAdAppKeyVariable);
        unsetenv(ServiceKeys::kAttributionKeyVariable);
        Services& s = engine.services;
        ASSERT_EQ(s.keys.adAppKey, adKey);
        ASSERT_EQ(s.keys.attributionApiKey, attributionKey);

        s.attribution->Connect(s.keys.attributionApiKey, 1);
        s.ads->Init(s.keys.adAppKey, {AdMediationService::AdFormat::RewardedVideo});
        s.analytics->LogEvent("ad_impression", {{"ad_platform", s.ads->platformName()}});
        s.analytics->SetUserProperty("installed_version", "0.1.0");
        s.crashReport->LogLine("a line");
        local.remoteConfig->SetServerValue("ab_name", "B");
        s.notifications->RegisterChannel({.id = "push_notification"});
        s.notifications->Schedule(
            {.title = "t", .fireTime = {2030, 1, 1, 17, 51, 0}, .channelId = "push_notification"});
        // Gives queued work time to run, so that its log lines and files exist before the search.
        host.Advance(10);
        // Shows that both services really received a key; otherwise its absence from the log would
        // mean little.
        EXPECT_TRUE(local.ads->appKeyGiven());
        EXPECT_TRUE(local.attribution->keyGiven());
        EXPECT_EQ(local.attribution->store(), 1);
        for (const std::string& line : engine.log.LinesSince(0)) {
            EXPECT_EQ(line.find(adKey), std::string::npos) << line;
            EXPECT_EQ(line.find(attributionKey), std::string::npos) << line;
        }
    }
    // Counted so that the scan cannot pass merely because the folder is empty.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(bytes.find(adKey), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find(attributionKey), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 3) << "the database, the notification schedule and the remote values were written";
}

TEST(ServiceKeysTest, KeysOfTheWrongShapeFallBackToThePlaceholders) {
    struct Case {
        const char* ad;
        const char* attribution;
        int logLines;
    };
    // An unset variable falls back silently, while a set but unusable one, even an empty one, logs
    // a line. The "one short" row has 8 characters instead of 9 and 31 instead of 32.
    const Case cases[] = {
        {nullptr, nullptr, 0},
        {"C0FFEE123", "secretkey0123456789abcdefghijklm", 2},  // wrong letter case
        {"c0ffee12", "SECRETKEY0123456789ABCDEFGHIJKL", 2},    // one short
        {"", "", 2},
    };
    for (const Case& c : cases) {
        // A new log for each case lets the line count start from zero.
        Log log;
        // A null pointer means that the variable stays unset; setenv must not be given one.
        if (c.ad)
            setenv(ServiceKeys::kAdAppKeyVariable, c.ad, 1);
        if (c.attribution)
            setenv(ServiceKeys::kAttributionKeyVariable, c.attribution, 1);
        const ServiceKeys keys = ServiceKeys::FromEnvironment(log);
        // Cleared before the checks, so the next case starts with neither variable set.
        unsetenv(ServiceKeys::kAdAppKeyVariable);
        unsetenv(ServiceKeys::kAttributionKeyVariable);
        EXPECT_EQ(keys.adAppKey, ServiceKeys::kPlaceholderAdAppKey);
        EXPECT_EQ(keys.attributionApiKey, ServiceKeys::kPlaceholderAttributionKey);
        const auto lines = log.LinesSince(0);
        EXPECT_EQ(static_cast<int>(lines.size()), c.logLines);
        for (const std::string& line : lines) {
            // An empty string is found at position 0 of any line, so the empty case has to be
            // skipped.
            if (c.ad && *c.ad) {
                EXPECT_EQ(line.find(c.ad), std::string::npos) << line;
            }
        }
    }
}

}  // namespace
}  // namespace wp
