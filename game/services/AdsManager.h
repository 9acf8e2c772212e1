// The game's one door to the ad-mediation service: starts it once per run, keeps an interstitial and the
// banner loaded, paces interstitials by the remote interval, shows rewarded videos and hands a granted reward
// to the handler of the recorded purpose, and reports every impression's revenue. One instance survives scene
// loads.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/sdk/AdMediationService.h"

namespace wp {

class AdsManager : public Component {
public:
    // Why a rewarded video is being shown; decides which reward handler runs when it closes.
    enum class RewardedType {
        None = 0,
        Skip = 1,
        Hint = 2,
        GetHeart = 3,
        GetSkin = 4,
        GetCoins = 5,
        PlayHardLevel = 6
    };

    // Seconds a failed banner load waits before the next try.
    static constexpr float kBannerRetrySeconds = 5.0f;
    // The currency of the revenue in impression reports.
    static constexpr const char* kRevenueCurrency = "USD";

    // The live manager; it survives scene loads.
    static Ref<AdsManager> instance;

    bool adInitFlag = false;  // set by the first Init; later calls return at once
    // Start of the current interstitial interval, in seconds of game clock.
    float showedAdsTime = 0.0f;
    // The last availability the service announced; recorded only, decisions ask the service.
    bool rewardedVideoAvailability = false;

    // First call only: starts the service, registers for its notices, loads an interstitial and the banner.
    void Init();
    // True when a rewarded video can be shown now.
    bool IsRewardedVideoAvailable() const;
    // Shows a rewarded video for the purpose already written to the run-time status, if one is available.
    void ShowRewardedVideo();
    // Shows an interstitial once the interval has passed and one is ready; asks for a load when none is.
    void ShowInterstitial();
    // Clears the reward flag and the recorded purpose.
    void ResetRewardedStatus();
    // Restarts the interstitial interval now.
    void ResetShowedAdsTime();
    void LoadInterstitial();
    // A smart-size banner at the bottom of the screen.
    void LoadBanner();

protected:
    // Keeps the first instance across scene loads and destroys later copies; does not start the service.
    void OnCreated() override;
    // Passes the pause state on to the service.
    void OnPause(bool paused) override;

private:
    // True only when strictly more than the remote interval has passed since showedAdsTime.
    bool IsAdsInterval();
    float ClockNow() const;

    void OnRewardedVideoAvailabilityChanged(bool available);
    void OnRewardedVideoRewarded();
    void OnRewardedVideoShowFailed();
    void OnRewardedVideoClosed();
    void OnInterstitialLoadFailed();
    void OnInterstitialShowFailed();
    void OnInterstitialClosed();
    void OnBannerLoadFailed();
    void OnImpressionSucceeded(const AdMediationService::ImpressionData* data);
};

}  // namespace wp
