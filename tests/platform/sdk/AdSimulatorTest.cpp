/*
 * Drives the ad simulator through a headless engine and checks the order, timing and side effects
 * of its notices. The callbacks write short strings into a shared journal. A test usually moves
 * past the load time, empties the journal, calls the simulator, lets the host run a frame or some
 * seconds, and then compares the whole journal. A zero-length step delivers what is already due
 * without moving time, so the tests can tell a notice that waits for a frame from one that waits
 * for the clock. The later tests also watch the engine's pause, focus and game time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/ManualWallClock.h"
#include "tests/support/HookProbe.h"

namespace wp {
namespace {

using Format = AdMediationService::AdFormat;
using Outcome = AdSimulator::RewardedOutcome;
using Journal = std::vector<std::string>;

// The simulator inside a running headless engine, so that its notices come from the engine's frame.
class AdSimulatorTest : public ::testing::Test {
protected:
    // A scene is loaded first so the engine has something to run, and the callbacks are in place
    // before Init, so the journal also receives the notices of the loads that Init starts. Tests
    // that don't want those call Loaded().
    AdSimulatorTest() {
        engine.scenes.Register("Empty", [](Scene&) {});
        engine.LoadSceneNow("Empty");
        ads.SetCallbacks(Recording());
        ads.Init("0a0a0a0a0", {Format::RewardedVideo, Format::Interstitial, Format::Banner});
    }

    AdMediationService::Callbacks Recording() {
        AdMediationService::Callbacks c;
        // The lambda keeps only the pointer it is given, so note() must be passed string literals
        // or other text that outlives the callbacks.
        auto note = [this](const char* what) { return [this, what] { journal.push_back(what); }; };
        c.rewardedVideoOpened = note("rv opened");
        c.rewardedVideoStarted = note("rv started");
        c.rewardedVideoEnded = note("rv ended");
        c.rewardedVideoClosed = note("rv closed");
        c.rewardedVideoRewarded = [this](const auto&) { journal.push_back("rv rewarded"); };
        c.rewardedVideoShowFailed = [this](const auto&) { journal.push_back("rv show failed"); };
        c.rewardedVideoAvailabilityChanged = [this](bool a) {
            journal.push_back(a ? "rv available" : "rv gone");
        };
        c.interstitialReady = note("is ready");
        c.interstitialLoadFailed = [this](const auto&) { journal.push_back("is load failed"); };
        c.interstitialOpened = note("is opened");
        c.interstitialShowSucceeded = note("is shown");
        c.interstitialShowFailed = [this](const auto&) { journal.push_back("is show failed"); };
        c.interstitialClosed = note("is closed");
        c.bannerLoaded = note("banner loaded");
        c.bannerLoadFailed = [this](const auto&) { journal.push_back("banner failed"); };
        c.impressionSucceeded = [this](const AdMediationService::ImpressionData* d) {
            // The dollar sign marks an impression that carries revenue. Null data and data without
            // revenue both give the plain text.
            journal.push_back(d && d->revenue ? "impression $" : "impression");
        };
        return c;
    }

    // Past the loads that follow initialisation, with the journal emptied.
    void Loaded() {
        // Only a load already requested is covered by this wait, so a test that wants an
        // interstitial ready calls LoadInterstitial() before Loaded(). Clearing afterwards also
        // drops the notices of those loads.
        host.Advance(ads.timing().loadSeconds);
        journal.clear();
    }

    // Declaration order matters here: the host is built on the folder's path, the engine reference
    // comes from the host, the services are installed into that engine, and ads points into the
    // services.
    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    Engine& engine = host.engine();
    LocalServices local = InstallLocalServices(engine, {.wallClock = std::make_shared<ManualWallClock>()});
    AdSimulator& ads = *local.ads;
    Journal journal;
};

TEST_F(AdSimulatorTest, RewardedOutcomesAndTheirTimesOnTheAdsOwnClock) {
    struct Case {
        Outcome outcome;
        double closesAfter;  // seconds of the real clock, which runs on while the video pauses the game
        Journal atClose;
    };
    // A default Timing supplies the expected seconds, so the cases hold as long as the fixture's
    // simulator runs with the default timing too.
    const AdSimulator::Timing t;
    const Case cases[] = {
        {Outcome::Reward, t.rewardedSeconds, {"rv ended", "rv rewarded", "rv closed"}},
        {Outcome::RewardAfterClose, t.rewardedSeconds, {"rv ended", "rv closed", "rv rewarded"}},
        {Outcome::CloseEarly, t.closeEarlySeconds, {"rv closed"}},
    };
    int shown = 0;
    for (const Case& c : cases) {
        host.Advance(t.loadSeconds);  // the next video loads after the last one
        ASSERT_TRUE(ads.IsRewardedVideoAvailable());
        // Drops the availability notice of the load just waited for, so that the next comparison
        // starts at the show.
        journal.clear();
        ads.SetNextRewardedOutcome(c.outcome);
        const double start = engine.clock.realTime;
        ads.ShowRewardedVideo();
        EXPECT_EQ(ads.rewardedVideosShown(), ++shown);
        // A frame of zero length delivers the opening notices while the real clock stays at start,
        // which lets endsAt be compared with start + closesAfter.
        host.Step(0);
        EXPECT_EQ(journal, (Journal{"rv gone", "rv opened", "rv started", "impression $"}));
        EXPECT_EQ(ads.showing().kind, AdSimulator::Kind::RewardedVideo);
        EXPECT_DOUBLE_EQ(ads.showing().endsAt, start + c.closesAfter);
        journal.clear();
        // The wait is split just before the end: up to 0.01 seconds short nothing may arrive, and
        // the last 0.01 must bring the whole closing sequence. A single wait would not notice a
        // video that closed too soon.
        host.Advance(c.closesAfter - 0.01);
        EXPECT_TRUE(journal.empty());
        host.Advance(0.01);
        EXPECT_EQ(journal, c.atClose);
        EXPECT_EQ(ads.showing().kind, AdSimulator::Kind::None);
    }
}

// Covers two kinds of refusal. In the first a video is available but its show fails, which uses it
// up and reports failure before the loss of availability. In the second availability is switched
// off beforehand, so the order is reversed. Neither opens a video, and the first also checks that
// the shown count stays at 0.
TEST_F(AdSimulatorTest, RewardedVideoThatCannotBeShown) {
    Loaded();
    ads.SetNextRewardedOutcome(Outcome::ShowFails);
    ads.ShowRewardedVideo();
    host.Step(0);
    EXPECT_EQ(journal, (Journal{"rv show failed", "rv gone"}));
    EXPECT_EQ(ads.rewardedVideosShown(), 0);

    host.Advance(ads.timing().loadSeconds);
    // The query answers false at once, but the notice waits for a frame. That is why "rv gone"
    // still turns up in the journal although it is cleared after this call.
    ads.SetRewardedAvailable(false);
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    journal.clear();
    ads.ShowRewardedVideo();
    host.Step(0);
    EXPECT_EQ(journal, (Journal{"rv gone", "rv show failed"}));
    ads.SetRewardedAvailable(true);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
}

TEST_F(AdSimulatorTest, InterstitialShowsForItsSecondsAndMustBeLoadedAgain) {
    ads.SetRewardedAvailable(false);  // keeps its availability notices out of the journal
    // Requested before Loaded() so that its load time falls inside that wait and "is ready" is
    // cleared with the rest.
    ads.LoadInterstitial();
    Loaded();
    ASSERT_TRUE(ads.IsInterstitialReady());
    ads.ShowInterstitial();
    host.Advance(ads.timing().interstitialSeconds);
    EXPECT_EQ(journal, (Journal{"is opened", "is shown", "impression $", "is closed"}));
    EXPECT_EQ(ads.interstitialsShown(), 1);
    EXPECT_FALSE(ads.IsInterstitialReady());
    journal.clear();
    // The first show used up the loaded ad. With no new LoadInterstitial() this one must fail, and
    // the count stays at 1.
    ads.ShowInterstitial();
    host.Step(0);
    EXPECT_EQ(journal, (Journal{"is show failed"}));
    EXPECT_EQ(ads.interstitialsShown(), 1);
}

TEST_F(AdSimulatorTest, ClosingTheShowingAdEarlyEndsItOnceAndAVideoGivesNoReward) {
    struct Case {
        AdSimulator::Kind kind;
        Outcome outcome;  // how the video would have ended had it played on
        Journal atClose;
        Journal afterwards;  // up to past the end it was scheduled for
    };
    // After a video the next one is announced only during the later wait, since it has to load.
    // After the interstitial "rv available" arrives in the same step as the close, so nothing is
    // left for afterwards.
    const Case cases[] = {
        {AdSimulator::Kind::RewardedVideo, Outcome::Reward, {"rv closed"}, {"rv available"}},
        {AdSimulator::Kind::RewardedVideo, Outcome::RewardAfterClose, {"rv closed"}, {"rv available"}},
        {AdSimulator::Kind::Interstitial, Outcome::Reward, {"is closed", "rv available"}, {}},
    };
    // One load is enough for the loop: the interstitial stays ready through both video cases and
    // is used by the last.
    ads.LoadInterstitial();
    Loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        if (c.kind == AdSimulator::Kind::RewardedVideo) {
            ads.SetNextRewardedOutcome(c.outcome);
            ads.ShowRewardedVideo();
        } else {
            ads.ShowInterstitial();
        }
        // Puts the ad part way through, which needs every show in the table to last longer than
        // one second. The clear then removes its opening notices.
        host.Advance(1.0);
        journal.clear();
        // The close is only requested here and takes effect in the next step. Until then the ad
        // still counts as showing, so the second call returns true as well, yet the journal must
        // hold a single close.
        EXPECT_TRUE(ads.CloseShowing());
        EXPECT_TRUE(ads.CloseShowing()) << "a second press before the close lands changes nothing";
        host.Step(0);
        EXPECT_EQ(journal, c.atClose);
        EXPECT_EQ(ads.showing().kind, AdSimulator::Kind::None);
        journal.clear();
        // One second has already been played, so this runs past the moment the video would have
        // ended by itself. A leftover scheduled end would show up as a second close or a late
        // reward.
        host.Advance(ads.timing().rewardedSeconds);
        EXPECT_EQ(journal, c.afterwards);
        EXPECT_FALSE(ads.CloseShowing()) << "nothing is showing";
    }
}

TEST_F(AdSimulatorTest, NoFillFailsInterstitialLoadsAndBannerFailureSwitch) {
    ads.SetInterstitialFill(false);
    ads.SetBannerFails(true);
    ads.LoadInterstitial();
    ads.LoadBanner(AdMediationService::BannerSize::Smart, AdMediationService::BannerPosition::Bottom);
    // The first round of requests shares its wait with the loads started by Init, and its notices
    // are cleared with theirs. The second round then yields nothing but the two failures.
    Loaded();
    ads.LoadInterstitial();
    ads.LoadBanner(AdMediationService::BannerSize::Smart, AdMediationService::BannerPosition::Bottom);
    host.Advance(ads.timing().loadSeconds);
    EXPECT_EQ(journal, (Journal{"is load failed", "banner failed"}));
    EXPECT_FALSE(ads.IsInterstitialReady());
    EXPECT_FALSE(ads.bannerLoaded());

    ads.SetInterstitialFill(true);
    ads.SetBannerFails(false);
    // Without revenue the journal gets "impression" and not "impression $". No full-screen ad is
    // shown in this test, so that one impression belongs to the banner.
    ads.SetImpressionRevenue(std::nullopt);
    journal.clear();
    ads.LoadInterstitial();
    ads.LoadBanner(AdMediationService::BannerSize::Smart, AdMediationService::BannerPosition::Bottom);
    host.Advance(ads.timing().loadSeconds);
    EXPECT_EQ(journal, (Journal{"is ready", "banner loaded", "impression"}));
    EXPECT_TRUE(ads.bannerLoaded());
    EXPECT_TRUE(ads.bannerVisible());
}

// The constructor has already registered callbacks and initialised with three formats. Both
// registrations write to the same journal, so if the second were added to the first, each notice
// would appear twice. The second Init names one format, yet three must remain, while initCount
// still counts both calls.
TEST_F(AdSimulatorTest, SecondInitAndSecondRegistrationChangeNothing) {
    ads.SetCallbacks(Recording());  // replaces the first registration
    ads.Init("0a0a0a0a0", {Format::RewardedVideo});
    Loaded();
    ads.ShowRewardedVideo();
    host.Step(0);
    EXPECT_EQ(journal, (Journal{"rv gone", "rv opened", "rv started", "impression $"})) << "each notice once";
    EXPECT_EQ(ads.initCount(), 2);
    EXPECT_EQ(ads.formats().size(), 3u) << "the first initialisation holds";
}

// A full-screen ad covers the app as on a phone: the app loses focus and is paused while it shows (every
// listening component hears so, the game clock stands still, no frame hook runs) and resumes when it closes;
// the ad keeps its own time meanwhile.
TEST_F(AdSimulatorTest, AFullScreenAdPausesTheAppUntilItCloses) {
    struct Case {
        const char* name;
        std::function<void()> show;
        double seconds;  // from the show to the close
    };
    const AdSimulator::Timing t;
    const Case cases[] = {
        {"rewarded video", [this] { ads.ShowRewardedVideo(); }, t.rewardedSeconds},
        {"rewarded video closed early",
         [this] {
             ads.SetNextRewardedOutcome(Outcome::CloseEarly);
             ads.ShowRewardedVideo();
         },
         t.closeEarlySeconds},
        {"interstitial", [this] { ads.ShowInterstitial(); }, t.interstitialSeconds},
    };
    // This journal is local to the test while the engine belongs to the fixture and outlives it.
    // The probe writes into it through its hooks, which is why the object is destroyed before the
    // test returns.
    Journal hooks;
    auto& probe = engine.CreateObject("probe").AddComponent<test::HookProbe>(hooks, "p");
    // Gives the probe a delayed call every half second of game time, so a game clock that kept
    // running under the ad would leave entries in hooks.
    probe.ScheduleTicks(0.5f, 0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ads.LoadInterstitial();
        host.Advance(t.loadSeconds);
        ASSERT_TRUE(ads.IsRewardedVideoAvailable() && ads.IsInterstitialReady());
        hooks.clear();
        const double gameTime = engine.clock.time;
        c.show();
        host.Step(0);
        EXPECT_EQ(hooks, (Journal{"p:unfocused", "p:paused"}));
        EXPECT_TRUE(engine.paused());
        EXPECT_FALSE(engine.focused());
        hooks.clear();
        host.Advance(c.seconds);
        EXPECT_EQ(ads.showing().kind, AdSimulator::Kind::None) << "the ad's own clock ran on";
        EXPECT_TRUE(hooks.empty()) << "no frame, no delayed call while the ad shows";
        EXPECT_DOUBLE_EQ(engine.clock.time, gameTime);
        // The ad is already over, but the app hears of it only in the next frame: resume, then
        // focus, then the first frame hook. Only these three are compared, as further entries may
        // follow them.
        host.Step(0);
        ASSERT_GE(hooks.size(), 3u);
        EXPECT_EQ(Journal(hooks.begin(), hooks.begin() + 3), (Journal{"p:resumed", "p:focused", "p:frame"}));
        EXPECT_FALSE(engine.paused());
        EXPECT_TRUE(engine.focused());
    }
    engine.Destroy(probe.sceneObject());  // while its journal lives
    host.Step(0);
}

// A pause the ad did not cause (the window minimised) does not stop the ad's own clock either.
TEST_F(AdSimulatorTest, AnAdKeepsItsOwnTimeWhileTheAppIsPausedFromOutside) {
    Loaded();
    ads.ShowRewardedVideo();
    // The outside pause comes after the show and before any frame has run, so the whole length of
    // the video passes with the engine paused.
    engine.SetPaused(true);
    host.Advance(ads.timing().rewardedSeconds);
    EXPECT_EQ(ads.showing().kind, AdSimulator::Kind::None);
}

}  // namespace
}  // namespace wp
