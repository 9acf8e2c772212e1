/*
 * Drives the ad manager against a simulated ad SDK on a clock that the tests advance themselves. A
 * test sets an outcome or a failure on the simulator, asks the manager for an ad, advances time so
 * that the callbacks arrive, and then reads the simulator's counters and the manager's state. The
 * purpose of a rewarded video travels through the static Status::rewardedType, which is set before
 * the show and examined after the close. Tests that loop over cases build a fresh game for each
 * one, so that no case inherits the clock, counters or flags of the one before.
 */
#include <gtest/gtest.h>

#include "game/flow/Status.h"
#include "game/services/AdsManager.h"
#include "tests/game/services/ServiceFixture.h"

namespace wp::test {
namespace {

using Outcome = AdSimulator::RewardedOutcome;
using RewardedType = AdsManager::RewardedType;

class AdsManagerTest : public ServiceFixture {
protected:
    // Dereferences the static instance, so it may be used only once a scene holding the manager
    // has loaded.
    AdsManager& ads() { return *AdsManager::instance; }
    AdSimulator& sim() { return *local.ads; }
    // Runs until the simulator has a rewarded video loaded and announced.
    void StartWithVideoReady() {
        Start();
        // The extra frame carries the clock past the load time, so that the completion has been
        // delivered before availability is checked.
        host.Advance(sim().timing().loadSeconds + HeadlessHost::kFrame);
        ASSERT_TRUE(ads().IsRewardedVideoAvailable());
    }
    using HeadlessHost = headless::HeadlessHost;
};

// The interval restarted at 100.0 s with a 30 s interval: equality is not enough, just past it is.
TEST_F(AdsManagerTest, InterstitialWaitsStrictlyMoreThanTheInterval) {
    struct Case {
        double at;
        bool shown;
    };
    // At 130.0 exactly 30.0 s have passed, which is not more than the interval, so nothing shows.
    // At 130.1 the elapsed 30.1 s is enough.
    for (const Case c : {Case{130.0, false}, Case{130.1, true}}) {
        SCOPED_TRACE(c.at);
        const auto fresh = FreshGame();
        headless::HeadlessHost& h = fresh->host;
        LocalServices& services = fresh->local;
        // The fresh game has its own engine, so its save is loaded and its scene opened here
        // instead of through the fixture's Start().
        SaveDataManager::Load(h.engine());
        h.engine().LoadSceneNow(kScene);
        h.Advance(100.0);
        AdsManager::instance->ResetShowedAdsTime();
        // Advance takes a duration, so the target time is turned into the distance from the
        // current clock.
        h.Advance(c.at - h.engine().clock.time);
        // With an ad known to be ready, a refusal can only come from the interval.
        ASSERT_TRUE(services.ads->IsInterstitialReady());
        const int requests = services.ads->interstitialLoadRequests();
        AdsManager::instance->ShowInterstitial();
        EXPECT_EQ(services.ads->interstitialsShown(), c.shown ? 1 : 0);
        // Too early asks for nothing either.
        EXPECT_EQ(services.ads->interstitialLoadRequests(), requests);
    }
}

// The first interval counts from start-up, so a player sees no interstitial at 29.9 s even if one
// is loaded, and can see one at 30.1 s.
TEST_F(AdsManagerTest, NoInterstitialInTheFirstIntervalAfterInit) {
    Start();
    AdvanceTo(29.9);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 0);
    AdvanceTo(30.1);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 1);
}

// With the start at 500 and the clock at 200, the elapsed time would be -300 s and ads would stay
// blocked until after 530. The first call moves the start down to 200 and shows nothing, so the
// next ad is due just after 230.
TEST_F(AdsManagerTest, AClockBelowTheIntervalStartPullsItDown) {
    Start();
    AdvanceTo(200.0);
    ads().showedAdsTime = 500.0f;  // as if the interval had started later than the clock now reads
    ads().ShowInterstitial();
    EXPECT_FLOAT_EQ(ads().showedAdsTime, 200.0f);
    AdvanceTo(229.9);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 0);
    AdvanceTo(230.1);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 1);
}

TEST_F(AdsManagerTest, TheIntervalRestartsWhenAnInterstitialCloses) {
    Start();
    AdvanceTo(40.0);
    ads().ShowInterstitial();
    ASSERT_EQ(sim().interstitialsShown(), 1);
    // Runs just past the ad's length so that its close has been handled before the restarted
    // interval is read.
    host.Advance(sim().timing().interstitialSeconds + 0.05);
    const float closedAt = ads().showedAdsTime;
    // The interval restarts at the close on the game clock, which stood still while the ad covered the game.
    EXPECT_NEAR(closedAt, 40.0, 0.05);
    // A new one was asked for at the close and is ready long before the next interval ends.
    AdvanceTo(closedAt + 29.9);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 1);
    AdvanceTo(closedAt + 30.1);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 2);
}

TEST_F(AdsManagerTest, InterstitialNotReadyAsksForALoadAndKeepsTheInterval) {
    Start();
    // Set after the start and before the first load completes, so that the load comes back without
    // an ad.
    sim().SetInterstitialFill(false);
    AdvanceTo(10.0);  // the first load has failed by now and been retried without a pause
    EXPECT_GT(sim().interstitialLoadRequests(), 2);
    // Past the 30 s interval, so the missing ad is the only thing that can hold the show back.
    AdvanceTo(31.0);
    const float before = ads().showedAdsTime;
    const int requests = sim().interstitialLoadRequests();
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 0);
    EXPECT_GT(sim().interstitialLoadRequests(), requests);
    EXPECT_EQ(ads().showedAdsTime, before);
    sim().SetInterstitialFill(true);
    // Since the refused show left the interval start alone, the ad can be shown as soon as it has
    // loaded, without another 30 s wait.
    host.Advance(sim().timing().loadSeconds + 0.1);
    ads().ShowInterstitial();
    EXPECT_EQ(sim().interstitialsShown(), 1);
}

TEST_F(AdsManagerTest, InitHasEffectOnceOverResumes) {
    Start();
    for (int i = 0; i < 3; ++i) {
        // Each pause and each resume gets its own step, so the manager sees three separate resumes
        // rather than a change undone within one frame.
        engine().SetPaused(true);
        host.Step(0);
        engine().SetPaused(false);
        host.Step(0);
    }
    EXPECT_EQ(sim().initCount(), 1);
    EXPECT_TRUE(ads().adInitFlag);
    EXPECT_TRUE(sim().consent());
    EXPECT_TRUE(sim().networkStateTracking());
    EXPECT_EQ(sim().validations(), 1);
    EXPECT_EQ(sim().bannerLoadRequests(), 1);
    EXPECT_EQ(sim().formats(),
              (std::vector<AdMediationService::AdFormat>{AdMediationService::AdFormat::RewardedVideo,
                                                         AdMediationService::AdFormat::Interstitial,
                                                         AdMediationService::AdFormat::Banner}));
    EXPECT_FALSE(sim().paused());
}

TEST_F(AdsManagerTest, BannerFailuresRetryFiveSecondsLater) {
    // Must come before Start(), because the first banner request goes out during start-up.
    local.ads->SetBannerFails(true);
    Start();
    // The failure arrives when the load time ends, so the retry delay is measured from there and
    // not from the request.
    const double failAt = sim().timing().loadSeconds;
    AdvanceTo(failAt + AdsManager::kBannerRetrySeconds - 0.05);
    EXPECT_EQ(sim().bannerLoadRequests(), 1);
    AdvanceTo(failAt + AdsManager::kBannerRetrySeconds + 0.05);
    EXPECT_EQ(sim().bannerLoadRequests(), 2);
    sim().SetBannerFails(false);
    host.Advance(sim().timing().loadSeconds + 0.05);
    EXPECT_TRUE(sim().bannerLoaded());
    // Long enough for several retry delays, so an unchanged count shows that a successful load
    // ends the retrying.
    host.Advance(20);
    EXPECT_EQ(sim().bannerLoadRequests(), 2);
}

// The close step as the SDK's outcomes reach it, for purposes with no handler in this scene.
TEST_F(AdsManagerTest, RewardedCloseByOutcome) {
    struct Case {
        const char* name;
        Outcome outcome;
        bool rewardAfter;  // isGottenReward once everything has arrived
        RewardedType typeAfter;
        bool restartsInterval;
    };
    // Only a reward that arrives before the close is dispatched, which clears the flag and the
    // purpose and restarts the interval. A failed show clears the purpose alone, while an early
    // close leaves it set.
    const Case cases[] = {
        {"rewarded", Outcome::Reward, false, RewardedType::None, true},
        {"closed early", Outcome::CloseEarly, false, RewardedType::GetSkin, false},
        {"show failed", Outcome::ShowFails, false, RewardedType::None, false},
        // The reward notice after the close: the close dispatched nothing and the flag is left set.
        {"reward after close", Outcome::RewardAfterClose, true, RewardedType::GetSkin, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fresh = FreshGame();
        headless::HeadlessHost& h = fresh->host;
        LocalServices& services = fresh->local;
        SaveDataManager::Load(h.engine());
        h.engine().LoadSceneNow(kScene);
        // Gives the rewarded video time to load, and moves the clock well away from the interval
        // start so that a restart is visible as a changed value.
        h.Advance(40.0);
        const float before = AdsManager::instance->showedAdsTime;
        Status::rewardedType = RewardedType::GetSkin;
        services.ads->SetNextRewardedOutcome(c.outcome);
        AdsManager::instance->ShowRewardedVideo();
        h.Advance(10.0);
        EXPECT_EQ(Status::isGottenReward, c.rewardAfter);
        EXPECT_EQ(Status::rewardedType, c.typeAfter);
        EXPECT_EQ(AdsManager::instance->showedAdsTime != before, c.restartsInterval);
    }
}

// The flag carries no purpose of its own. The first video was for GetCoins, but by the time the
// second one closes the status says GetSkin, and the close clears both flag and purpose.
TEST_F(AdsManagerTest, ALateRewardIsDispatchedByTheNextVideosClose) {
    StartWithVideoReady();
    Status::rewardedType = RewardedType::GetCoins;
    sim().SetNextRewardedOutcome(Outcome::RewardAfterClose);
    ads().ShowRewardedVideo();
    host.Advance(10.0);
    ASSERT_TRUE(Status::isGottenReward);
    // The next video is closed early, yet the flag left from before makes its close dispatch.
    Status::rewardedType = RewardedType::GetSkin;
    sim().SetNextRewardedOutcome(Outcome::CloseEarly);
    ads().ShowRewardedVideo();
    host.Advance(10.0);
    EXPECT_FALSE(Status::isGottenReward);
    EXPECT_EQ(Status::rewardedType, RewardedType::None);
}

TEST_F(AdsManagerTest, NoVideoAvailableRecordsAndResetsNothing) {
    StartWithVideoReady();
    sim().SetRewardedAvailable(false);
    // The change in availability reaches the manager's own flag only after a step.
    host.Step(0);
    EXPECT_FALSE(ads().rewardedVideoAvailability);
    Status::rewardedType = RewardedType::Hint;
    ads().ShowRewardedVideo();
    host.Advance(1.0);
    EXPECT_EQ(sim().rewardedVideosShown(), 0);
    EXPECT_EQ(Status::rewardedType, RewardedType::Hint);
    EXPECT_TRUE(local.analytics->EventsNamed("showed_ads_rewarded").empty());
}

TEST_F(AdsManagerTest, ImpressionsReportRevenueWithSixParametersInOrder) {
    StartWithVideoReady();
    ads().ShowRewardedVideo();
    host.Step(0);
    auto events = local.analytics->EventsNamed("ad_impression");
    ASSERT_FALSE(events.empty());
    // The banner reports impressions too, so the rewarded video's is taken as the latest event.
    const auto& last = events.back();
    using P = AnalyticsService::Parameter;
    // Comparing whole vectors checks names, values, value types and order at once; the revenue
    // must be a double, not text.
    EXPECT_EQ(last.parameters, (std::vector<P>{{"ad_platform", std::string(AdSimulator::kPlatformName)},
                                               {"ad_source", std::string("local_network")},
                                               {"ad_unit_name", std::string("rewarded_video")},
                                               {"ad_format", std::string("local_rewarded_video")},
                                               {"currency", std::string("USD")},
                                               {"value", 0.0125}}));
    EXPECT_EQ(local.analytics->EventsNamed("showed_ads_rewarded").size(), 1u);
}

TEST_F(AdsManagerTest, ImpressionsWithoutRevenueOrAnalyticsAreNotReported) {
    struct Case {
        const char* name;
        bool revenue;
        bool analyticsReady;
    };
    for (const Case c : {Case{"no revenue", false, true}, Case{"analytics off", true, false}}) {
        SCOPED_TRACE(c.name);
        const auto fresh = FreshGame();
        headless::HeadlessHost& h = fresh->host;
        LocalServices& services = fresh->local;
        if (!c.revenue)
            services.ads->SetImpressionRevenue(std::nullopt);
        // Set before the scene loads, so that the dependency check at start-up already finds it
        // missing.
        if (!c.analyticsReady)
            services.analytics->SetDependencyStatus(AnalyticsService::Readiness::Missing);
        SaveDataManager::Load(h.engine());
        h.engine().LoadSceneNow(kScene);
        h.Advance(40.0);  // the banner's impression has come by now
        AdsManager::instance->ShowInterstitial();
        h.Advance(5.0);
        // Proves that an ad really ran, so the empty event list below is not just the result of
        // nothing being shown.
        EXPECT_EQ(services.ads->interstitialsShown(), 1);
        EXPECT_TRUE(services.analytics->EventsNamed("ad_impression").empty());
    }
}

TEST_F(AdsManagerTest, ASecondCopyInALaterSceneKeepsTheFirstAndItsInterval) {
    Start();
    AdvanceTo(50.0);
    // Moves the start to 50, a value that a newly started copy would not keep, so the check below
    // can tell the two apart.
    ads().ResetShowedAdsTime();
    AdsManager* first = AdsManager::instance.get();
    engine().LoadSceneNow(kScene);
    host.Step(0);
    EXPECT_EQ(AdsManager::instance.get(), first);
    EXPECT_FLOAT_EQ(ads().showedAdsTime, 50.0f);
    EXPECT_EQ(sim().initCount(), 1);
}

}  // namespace
}  // namespace wp::test
