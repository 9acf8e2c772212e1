// The ad-mediation service on the desktop: no network, just ads that "play" for a few seconds, with switches
// for the outcomes a test or play script needs, and a record of what was shown.
//
// As on a phone, a rewarded video or an interstitial covers the whole app: while it shows, the app has lost
// focus and is paused (its game clock stands still), and it is resumed and focused again when the ad closes.
// The simulator's own times run on the real clock (Clock::realTime), which the pause does not stop.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdk/AdMediationService.h"
#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/TickingService.h"

namespace wp {

class AdSimulator : public AdMediationService, public TickingService {
public:
    enum class RewardedOutcome {
        Reward,            // plays to its end, grants the reward, then closes
        RewardAfterClose,  // plays to its end, closes, and the reward notice comes after the close
        CloseEarly,        // the player closes it early: no reward
        ShowFails,         // cannot be shown: a show-failed notice and nothing else
    };
    enum class Kind { None, RewardedVideo, Interstitial };

    // What is on screen now, for a desktop overlay to draw.
    struct Showing {
        Kind kind = Kind::None;
        double startedAt = 0;  // seconds of real time (Clock::realTime)
        double endsAt = 0;     // seconds of real time at which it closes
        RewardedOutcome outcome = RewardedOutcome::Reward;
    };

    struct Timing {
        double loadSeconds = 1.0;          // from a load request to loaded or failed
        double rewardedSeconds = 5.0;      // a rewarded video watched to its end
        double closeEarlySeconds = 2.0;    // a rewarded video closed early
        double interstitialSeconds = 3.0;  // an interstitial from shown to closed
    };

    static constexpr const char* kPlatformName = "local_mediation";

    explicit AdSimulator(ServiceContext context) : AdSimulator(context, Timing{}) {}
    AdSimulator(ServiceContext context, Timing timing);

    std::string platformName() const override { return kPlatformName; }
    void SetNetworkWatch(bool enabled) override { networkStateTracking_ = enabled; }
    void SetConsent(bool consent) override { consent_ = consent; }
    void Init(const std::string& appKey, const std::vector<AdFormat>& formats) override;
    void CheckSetUp() override { ++validations_; }
    void SetCallbacks(Callbacks callbacks) override { callbacks_ = std::move(callbacks); }
    void OnApplicationPause(bool paused) override { paused_ = paused; }

    void LoadRewardedVideo() override;
    bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return interstitialLoaded_ && showing_.kind == Kind::None; }
    void ShowInterstitial() override;

    // The close button of the showing ad, as a player presses it: the ad ends in the next tick, a rewarded
    // video with no reward (reported as the CloseEarly outcome reports it), and its scheduled end never
    // fires. False when nothing is showing.
    bool CloseShowing();

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void ShowBanner() override { bannerVisible_ = bannerLoaded_; }
    void HideBanner() override { bannerVisible_ = false; }

    void Tick(double realTime) override;
    double NextDue() const override;
    // The simulator's clock now: the running game's real time, or the last tick's without a game.
    double Now() const;

    // Told true when a full-screen ad starts to cover the app and false when it closes (the local set wires
    // it to the engine's focus and pause); unset: nothing is covered.
    void SetCoverHandler(std::function<void(bool covered)> handler) { cover_ = std::move(handler); }

    // --- switches ---
    // Whether the network has rewarded videos to offer (true at start); a change is announced.
    void SetRewardedAvailable(bool available);
    // How the next rewarded video shown ends; the one after it is back to Reward.
    void SetNextRewardedOutcome(RewardedOutcome outcome) { nextOutcome_ = outcome; }
    // Whether interstitial loads succeed (true at start); an interstitial already loaded stays loaded.
    void SetInterstitialFill(bool fill) { interstitialFill_ = fill; }
    // An interstitial ready now (once the service is initialised), or none ready and loads failing, for a
    // script that needs one or the other at once.
    void SetInterstitialReady(bool ready) {
        interstitialFill_ = ready;
        interstitialLoaded_ = ready && initialised_;
    }
    // Whether banner loads fail (false at start).
    void SetBannerFails(bool fails) { bannerFails_ = fails; }
    // Revenue of each impression in US dollars; empty: impressions carry no revenue value.
    void SetImpressionRevenue(std::optional<double> revenue) { revenue_ = revenue; }

    // --- record ---
    const Showing& showing() const { return showing_; }
    int rewardedVideosShown() const { return rewardedShown_; }
    int interstitialsShown() const { return interstitialsShown_; }
    bool bannerLoaded() const { return bannerLoaded_; }
    bool bannerVisible() const { return bannerVisible_; }
    bool initialised() const { return initialised_; }
    int initCount() const { return initCount_; }
    bool appKeyGiven() const { return appKeyGiven_; }
    const std::vector<AdFormat>& formats() const { return formats_; }
    bool consent() const { return consent_; }
    bool networkStateTracking() const { return networkStateTracking_; }
    bool paused() const { return paused_; }
    int validations() const { return validations_; }
    int interstitialLoadRequests() const { return interstitialLoadRequests_; }
    int bannerLoadRequests() const { return bannerLoadRequests_; }
    const Timing& timing() const { return timing_; }

private:
    struct Notice {
        double due;
        std::uint64_t seq;
        std::function<void()> fire;
    };

    std::uint64_t At(double due, std::function<void()> fire);  // the notice's sequence number
    void Soon(std::function<void()> fire) { At(Now(), std::move(fire)); }
    void AnnounceAvailability();
    void Impression(const char* adUnit);
    void EndRewarded(RewardedOutcome outcome);
    void EndInterstitial();
    // Tells the cover handler that a full-screen ad starts or stops covering the app.
    void Cover(bool covered);
    // Schedules the showing ad's end notice at its `endsAt`.
    void ScheduleEnd();
    void Fail(std::function<void(const AdError&)> Callbacks::*notice, int code, const char* description);

    ServiceContext context_;
    Timing timing_;
    Callbacks callbacks_;
    std::vector<Notice> notices_;
    std::uint64_t nextSeq_ = 0;
    double now_ = 0;  // real time of the last tick, when no game clock is at hand
    std::function<void(bool)> cover_;

    bool initialised_ = false;
    bool appKeyGiven_ = false;
    int initCount_ = 0;
    std::vector<AdFormat> formats_;
    bool consent_ = false;
    bool networkStateTracking_ = false;
    bool paused_ = false;
    int validations_ = 0;

    bool rewardedOffered_ = true;  // the switch
    bool rewardedLoaded_ = false;
    bool rewardedLoading_ = false;
    bool announcedAvailable_ = false;
    RewardedOutcome nextOutcome_ = RewardedOutcome::Reward;

    bool interstitialFill_ = true;
    bool interstitialLoaded_ = false;
    bool interstitialLoading_ = false;
    int interstitialLoadRequests_ = 0;

    bool bannerFails_ = false;
    bool bannerLoaded_ = false;
    bool bannerVisible_ = false;
    bool bannerLoading_ = false;
    int bannerLoadRequests_ = 0;

    std::optional<double> revenue_ = 0.0125;
    Showing showing_;
    std::uint64_t endNotice_ = 0;  // sequence number of the showing ad's end notice
    int rewardedShown_ = 0;
    int interstitialsShown_ = 0;
};

}  // namespace wp
