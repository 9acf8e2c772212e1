#include "game/levels/HintButton.h"

#include "game/cards/CardManager.h"
#include "game/flow/Status.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace wp {

namespace {
constexpr float kAppealEvery = 20;  // seconds between pulses, the first one included
}  // namespace

Ref<HintButton> HintButton::instance;

void HintButton::Init(CardManager& cards) {
    if (!instance)
        instance = Ref<HintButton>(this);
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    cardManager = Ref<CardManager>(cards);
    CallRepeating(&HintButton::Appeal, kAppealEvery, kAppealEvery);
}

void HintButton::Appeal() {
    // Not behind a result: the pulses stop there and start again if the table comes back (one more heart),
    // so that a result screen at rest wakes nothing. Nor for a player who asked for reduced motion.
    if (Status::isDisplayedResult) {
        CancelCall(&HintButton::Appeal);
        appealsHeld_ = true;
        return;
    }
    if (engine().settings.reducedMotion)
        return;
    // Up by 0.1 and back, twice, in 0.4 seconds.
    engine().tweens.Scale(transform(), {0.1f, 0.1f, 0.1f}, 0.1f).SetRelative().SetLoops(4, LoopType::Yoyo);
}

void HintButton::OnHint() {
    if (Status::isDisplayedResult || !enableFlag || !AdsManager::instance ||
        !AdsManager::instance->IsRewardedVideoAvailable())
        return;
    enableFlag = false;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_RV_Hint");
    Status::rewardedType = AdsManager::RewardedType::Hint;
    AdsManager::instance->ShowRewardedVideo();
}

void HintButton::RewardedHint() {
    if (AdsManager::instance)
        AdsManager::instance->ResetRewardedStatus();
    if (TableIsSettled()) {
        ReplayHint();
        return;
    }
    isHintHeld = true;
    Status::isMemorizing = true;  // as the replay would at once: no tap slips in while the hint waits
}

bool HintButton::TableIsSettled() {
    return !Status::isCheckingAnswer && !Status::isDisplayedResult;
}

void HintButton::OnFrame() {
    if (appealsHeld_ && !Status::isDisplayedResult) {
        appealsHeld_ = false;
        CallRepeating(&HintButton::Appeal, kAppealEvery, kAppealEvery);
    }
    if (isHintHeld && TableIsSettled())
        ReplayHint();
}

void HintButton::ReplayHint() {
    isHintHeld = false;
    if (cardManager)
        cardManager->MemoryCards();
    enableFlag = true;
}

}  // namespace wp
