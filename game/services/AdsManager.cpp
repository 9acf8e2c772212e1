/*
 * Connects the ad service to the game's run-time status. Init subscribes to the service's notices,
 * and these drive what follows: a closed or failed interstitial asks for the next one, a failed
 * banner is retried after a delay, and a rewarded video's outcome travels through Status. There
 * the reward notice sets isGottenReward, and the close notice reads it together with rewardedType
 * to pick the button that pays out. Interstitials and rewarded videos share showedAdsTime, so
 * closing either one, once a reward is granted in the rewarded case, restarts the same interval.
 */
#include "game/services/AdsManager.h"

#include "game/flow/Status.h"
#include "game/levels/HintButton.h"
#include "game/screens/GetHeartButton.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/FirstCopy.h"
#include "platform/Engine.h"

namespace wp {

Ref<AdsManager> AdsManager::instance;

void AdsManager::OnCreated() {
    KeepFirstCopy(*this, instance);
}

void AdsManager::OnPause(bool paused) {
    if (auto& ads = engine().services.ads)
        ads->OnApplicationPause(paused);
}

float AdsManager::ClockNow() const {
    return static_cast<float>(engine().clock.time);
}

void AdsManager::Init() {
    // AttributionManager calls Init at start and again on every resume; without this check each
    // return to the game would start the service and request the ads anew.
    if (adInitFlag)
        return;
    auto& ads = engine().services.ads;
    if (!ads)
        return;  // no service in this build: a later call may find one
    ads->SetNetworkWatch(true);
    // The game asks the player nothing; consent is given as the publisher's terms say.
    ads->SetConsent(true);
    ads->Init(engine().services.keys.adAppKey,
              {AdMediationService::AdFormat::RewardedVideo, AdMediationService::AdFormat::Interstitial,
               AdMediationService::AdFormat::Banner});
    // The interval counts from start-up, so the first interstitial has to wait out a full interval
    // too.
    showedAdsTime = ClockNow();
    ads->CheckSetUp();

    // The notices hold the manager by reference, so that one arriving after it is gone does nothing.
    Ref<AdsManager> self(this);
    // Wraps a handler that takes no arguments. Notices that carry arguments get their own lambdas
    // below, with the same check on self.
    auto on = [self](void (AdsManager::*handler)()) {
        return [self, handler] {
            if (self)
                (self.get()->*handler)();
        };
    };
    AdMediationService::Callbacks c;
    c.rewardedVideoOpened = [] {};
    c.rewardedVideoClosed = on(&AdsManager::OnRewardedVideoClosed);
    c.rewardedVideoAvailabilityChanged = [self](bool available) {
        if (self)
            self->OnRewardedVideoAvailabilityChanged(available);
    };
    c.rewardedVideoStarted = [] {};
    c.rewardedVideoEnded = [] {};
    // The placement is ignored: what the reward is for comes from Status::rewardedType.
    c.rewardedVideoRewarded = [self](const AdMediationService::Placement&) {
        if (self)
            self->OnRewardedVideoRewarded();
    };
    c.rewardedVideoShowFailed = [self](const AdMediationService::AdError&) {
        if (self)
            self->OnRewardedVideoShowFailed();
    };
    c.rewardedVideoClicked = [](const AdMediationService::Placement&) {};
    c.interstitialReady = [] {};
    c.interstitialLoadFailed = [self](const AdMediationService::AdError&) {
        if (self)
            self->OnInterstitialLoadFailed();
    };
    c.interstitialShowSucceeded = [] {};
    c.interstitialShowFailed = [self](const AdMediationService::AdError&) {
        if (self)
            self->OnInterstitialShowFailed();
    };
    c.interstitialClicked = [] {};
    c.interstitialOpened = [] {};
    c.interstitialClosed = on(&AdsManager::OnInterstitialClosed);
    c.bannerLoaded = [] {};
    c.bannerLoadFailed = [self](const AdMediationService::AdError&) {
        if (self)
            self->OnBannerLoadFailed();
    };
    c.bannerClicked = [] {};
    c.bannerScreenPresented = [] {};
    c.bannerScreenDismissed = [] {};
    c.bannerLeftApplication = [] {};
    c.impressionSucceeded = [self](const AdMediationService::ImpressionData* data) {
        if (self)
            self->OnImpressionSucceeded(data);
    };
    ads->SetCallbacks(std::move(c));

    LoadInterstitial();
    LoadBanner();
    // Set last, so that leaving early for want of a service keeps it false and a later call runs
    // the whole set-up.
    adInitFlag = true;
}

bool AdsManager::IsRewardedVideoAvailable() const {
    return engine().services.ads && engine().services.ads->IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo() {
    // Also guarantees that the service pointer used below is not null. When it refuses, no event
    // is sent and the recorded purpose stays as it was.
    if (!IsRewardedVideoAvailable())
        return;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("showed_ads_rewarded");
    engine().services.ads->ShowRewardedVideo();
}

bool AdsManager::IsAdsInterval() {
    const float now = ClockNow();
    // A clock that went back (a restarted host) must not hold interstitials off for longer than an interval.
    if (now < showedAdsTime)
        showedAdsTime = now;
    // With an interval of 30 and showedAdsTime at 100, a clock of 130 still gives false and 130.5
    // gives true. If the clock went back to 5, the start has just moved to 5, and the wait ends
    // after 35.
    return now > showedAdsTime + static_cast<float>(Status::RC_AdsInterval.load());
}

void AdsManager::ShowInterstitial() {
    auto& ads = engine().services.ads;
    if (!ads || !IsAdsInterval())
        return;
    // With none ready this chance is passed up: a load is requested and showedAdsTime stays, so
    // the next call need not wait another interval.
    if (!ads->IsInterstitialReady()) {
        LoadInterstitial();
        return;
    }
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("showed_ads_interstitial");
    // The interval restarts when the interstitial closes, not here.
    ads->ShowInterstitial();
}

void AdsManager::ResetRewardedStatus() {
    Status::isGottenReward = false;
    Status::rewardedType = RewardedType::None;
}

void AdsManager::ResetShowedAdsTime() {
    showedAdsTime = ClockNow();
}

void AdsManager::LoadInterstitial() {
    if (auto& ads = engine().services.ads)
        ads->LoadInterstitial();
}

void AdsManager::LoadBanner() {
    if (auto& ads = engine().services.ads)
        ads->LoadBanner(AdMediationService::BannerSize::Smart, AdMediationService::BannerPosition::Bottom);
}

void AdsManager::OnRewardedVideoAvailabilityChanged(bool available) {
    rewardedVideoAvailability = available;
}

// Records the grant and nothing more. OnRewardedVideoClosed pays it out, and does so only if this
// flag is set by then.
void AdsManager::OnRewardedVideoRewarded() {
    Status::isGottenReward = true;
}

void AdsManager::OnRewardedVideoShowFailed() {
    ResetRewardedStatus();
}

void AdsManager::OnRewardedVideoClosed() {
    // Closed before the reward: the purpose stays recorded until the next reset or request.
    if (!Status::isGottenReward)
        return;
    // A rewarded video counts towards the pacing as well, so no interstitial follows until a full
    // interval has passed.
    showedAdsTime = ClockNow();
    switch (Status::rewardedType) {
        case RewardedType::Hint:
            if (HintButton::instance) {
                HintButton::instance->RewardedHint();
                // Returning here skips the reset at the end, so the flag and the purpose are still
                // set while the button's handler runs.
                return;
            }
            break;
        case RewardedType::GetHeart:
            if (GetHeartButton::instance) {
                GetHeartButton::instance->RewardedGetHeart();
                return;
            }
            break;
        case RewardedType::Skip:  // granted when tapped, before the video
        case RewardedType::None:
        case RewardedType::GetSkin:
        case RewardedType::GetCoins:
        case RewardedType::PlayHardLevel:
            break;
    }
    // No handler, or its button went with its scene: the reward has nowhere to go.
    ResetRewardedStatus();
}

void AdsManager::OnInterstitialLoadFailed() {
    LoadInterstitial();
}

// Leaves showedAdsTime alone, since nothing was shown: the replacement may appear as soon as it is
// loaded and asked for.
void AdsManager::OnInterstitialShowFailed() {
    LoadInterstitial();
}

void AdsManager::OnInterstitialClosed() {
    showedAdsTime = ClockNow();
    LoadInterstitial();
}

void AdsManager::OnBannerLoadFailed() {
    // A retry that fails leads back here, so attempts go on, 5 seconds after each failure, until a
    // banner loads.
    CallLater(&AdsManager::LoadBanner, kBannerRetrySeconds);
}

void AdsManager::OnImpressionSucceeded(const AdMediationService::ImpressionData* data) {
    auto& ads = engine().services.ads;
    auto& analytics = engine().services.analytics;
    // Both the data and its revenue may be absent, and both are dereferenced below; an impression
    // without revenue is not reported at all.
    if (!data || !Status::isAnalyticsInitialized || !data->revenue || !analytics || !ads)
        return;
    analytics->LogEvent("ad_impression", {{"ad_platform", ads->platformName()},
                                          {"ad_source", data->adNetwork},
                                          {"ad_unit_name", data->adUnit},
                                          {"ad_format", data->instanceName},
                                          {"currency", std::string(kRevenueCurrency)},
                                          {"value", *data->revenue}});
}

}  // namespace wp
