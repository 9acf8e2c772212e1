// The ad-mediation service: rewarded videos, interstitials, a banner and impression-level revenue notices.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace wp {

class AdMediationService {
public:
    enum class AdFormat { RewardedVideo, Interstitial, Banner };
    enum class BannerSize { Smart };
    enum class BannerPosition { Top, Bottom };

    struct AdError {
        int code = 0;
        std::string description;
    };
    struct Placement {
        std::string name;
        std::string rewardName;
        int rewardAmount = 0;
    };
    struct ImpressionData {
        std::string adNetwork;
        std::string adUnit;  // "rewarded_video", "interstitial" or "banner"
        std::string instanceName;
        std::optional<double> revenue;  // US dollars; absent when the network does not say
    };

    // The notices the service delivers, all on the main thread. Unset ones are skipped.
    struct Callbacks {
        std::function<void()> rewardedVideoOpened;
        std::function<void()> rewardedVideoClosed;
        std::function<void(bool)> rewardedVideoAvailabilityChanged;
        std::function<void()> rewardedVideoStarted;
        std::function<void()> rewardedVideoEnded;
        std::function<void(const Placement&)> rewardedVideoRewarded;
        std::function<void(const AdError&)> rewardedVideoShowFailed;
        std::function<void(const Placement&)> rewardedVideoClicked;
        std::function<void()> interstitialReady;
        std::function<void(const AdError&)> interstitialLoadFailed;
        std::function<void()> interstitialShowSucceeded;
        std::function<void(const AdError&)> interstitialShowFailed;
        std::function<void()> interstitialClicked;
        std::function<void()> interstitialOpened;
        std::function<void()> interstitialClosed;
        std::function<void()> bannerLoaded;
        std::function<void(const AdError&)> bannerLoadFailed;
        std::function<void()> bannerClicked;
        std::function<void()> bannerScreenPresented;
        std::function<void()> bannerScreenDismissed;
        std::function<void()> bannerLeftApplication;
        // Null data when the network reported none.
        std::function<void(const ImpressionData*)> impressionSucceeded;
    };

    virtual ~AdMediationService() = default;

    // The mediation platform's own name, as revenue reports give it.
    virtual std::string platformName() const = 0;

    virtual void SetNetworkWatch(bool enabled) = 0;
    virtual void SetConsent(bool consent) = 0;
    // `appKey` is a secret of the build: implementations never store it where it can be read back.
    virtual void Init(const std::string& appKey, const std::vector<AdFormat>& formats) = 0;
    virtual void CheckSetUp() = 0;
    // Replaces the callbacks registered before (registering twice does not deliver twice).
    virtual void SetCallbacks(Callbacks callbacks) = 0;
    virtual void OnApplicationPause(bool paused) = 0;

    virtual void LoadRewardedVideo() = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace wp
