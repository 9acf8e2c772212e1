/*
 * Grows the button in, pulses it, and turns one tap into a rewarded video request. The tap records
 * in Status::rewardedType which reward is wanted and then starts the video; RewardedGetHeart
 * clears the ads manager's reward status before it resets the game.
 */
#include "game/screens/GetHeartButton.h"

#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace wp {

Ref<GetHeartButton> GetHeartButton::instance;

void GetHeartButton::Show(float delayTime) {
    if (!instance)
        instance = Ref<GetHeartButton>(this);
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    engine()
        .tweens.Scale(transform(), Vector3::One(), 0.5f)
        .SetEase(Ease::OutBack)
        .SetDelay(delayTime)
        .OnComplete([this] { Appeal(); });
}

void GetHeartButton::Appeal() {
    // A player who asked for reduced motion gets the button still.
    if (engine().settings.reducedMotion)
        return;
    // The 0.1 is added to the current scale, so this belongs after the grow-in: from 1.0 it swings
    // to 1.1 and back.
    engine().tweens.Scale(transform(), {0.1f, 0.1f, 0.1f}, 0.5f).SetRelative().SetLoops(-1, LoopType::Yoyo);
}

void GetHeartButton::OnGetHeart() {
    if (!enableFlag || !AdsManager::instance || !AdsManager::instance->IsRewardedVideoAvailable())
        return;
    // Cleared only past the checks above, so a tap while no video is available does not use up the
    // button.
    enableFlag = false;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_RV_GetHeart");
    Status::rewardedType = AdsManager::RewardedType::GetHeart;
    AdsManager::instance->ShowRewardedVideo();
}

void GetHeartButton::RewardedGetHeart() {
    if (AdsManager::instance)
        AdsManager::instance->ResetRewardedStatus();
    if (GameSystem::instance)
        GameSystem::instance->Reset();
}

}  // namespace wp
