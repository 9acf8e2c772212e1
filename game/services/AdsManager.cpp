#include "game/services/AdsManager.h"

#include "game/flow/Status.h"
#include "platform/Engine.h"

namespace wp {

Ref<AdsManager> AdsManager::instance;

void AdsManager::OnCreated() {
    if (instance) {
        engine().Destroy(sceneObject());
        return;
    }
    instance = Ref<AdsManager>(this);
    engine().KeepAcrossLoads(sceneObject());
}

bool AdsManager::IsRewardedVideoAvailable() const {
    return engine().services.ads && engine().services.ads->IsRewardedVideoAvailable();
}

void AdsManager::ShowRewardedVideo() {
    if (engine().services.ads)
        engine().services.ads->ShowRewardedVideo();
}

void AdsManager::ResetRewardedStatus() {
    Status::isGottenReward = false;
    Status::rewardedType = RewardedType::None;
}

void AdsManager::ShowInterstitial() {
    if (engine().services.ads && engine().services.ads->IsInterstitialReady())
        engine().services.ads->ShowInterstitial();
}

}  // namespace wp
