#include "game/levels/SkipButton.h"

#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/levels/LevelData.h"
#include "game/progress/SaveDataManager.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/ui/RectTransform.h"

namespace wp {

namespace {
constexpr float kShowDelay = 0.5f;  // seconds from level start to the slide-in
constexpr float kShownX = -70;      // anchored x once slid in, layout units
constexpr float kSlideTime = 0.5f;  // seconds
// On a window on its side the HUD is one row and the buttons right of the slot are the menu's and the
// shop's: the skip button waits above the window instead of over them, and drops into its slot. The HUD's
// row stands 90 units under the top edge.
constexpr float kWaitAboveY = 200;
}  // namespace

void SkipButton::Init() {
    rectTransform = Ref<RectTransform>(GetComponent<RectTransform>());
    if (rectTransform && engine().screen.width > engine().screen.height)
        rectTransform->anchoredPosition = {kShownX, kWaitAboveY};
    CallLater(&SkipButton::Show, kShowDelay);
}

void SkipButton::Show() {
    if (Status::isDisplayedResult || !rectTransform)
        return;
    if (rectTransform->anchoredPosition.x == kShownX)
        engine().tweens.AnchorPosY(*rectTransform, 0, kSlideTime).SetEase(Ease::OutBounce);
    else
        engine().tweens.AnchorPosX(*rectTransform, kShownX, kSlideTime).SetEase(Ease::OutBounce);
}

void SkipButton::Appeal() {
    if (Status::isDisplayedResult)
        return;
    engine().tweens.Scale(transform(), {0.1f, 0.1f, 0.1f}, 0.1f).SetRelative().SetLoops(4, LoopType::Yoyo);
}

void SkipButton::OnSkip() {
    if (Status::isDisplayedResult || !enableFlag || !AdsManager::instance ||
        !AdsManager::instance->IsRewardedVideoAvailable())
        return;
    enableFlag = false;
    if (AnalyticsManager::instance)
        AnalyticsManager::instance->SendEvent("tapped_RV_Skip");
    Status::rewardedType = AdsManager::RewardedType::Skip;
    RewardedSkip();
    // The skip is already granted and the next attempt under way: the video's outcome changes nothing.
    AdsManager::instance->ShowRewardedVideo();
}

void SkipButton::RewardedSkip() {
    if (AdsManager::instance)
        AdsManager::instance->ResetRewardedStatus();
    if (SaveDataManager::saveData) {
        SaveData& save = *SaveDataManager::saveData;
        if (save.isHardLevel) {
            save.isHardLevel = false;
            save.achievedHardLevel = math::AddSaturated(save.achievedHardLevel, 1);
        } else {
            save.achievedLevel = math::AddSaturated(save.achievedLevel, 1);
            if (save.achievedLevel > LevelData::lastLevelNumber - 1 && GameSystem::instance)
                save.randomLevel = GameSystem::instance->GetRandomLevel();
        }
        SaveDataManager::Save(engine());
    }
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
