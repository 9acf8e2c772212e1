#include "game/progress/ShowDailyBonusButton.h"

#include "game/flow/Status.h"
#include "game/progress/DailyBonus.h"
#include "game/progress/DailyBonusCanvas.h"
#include "game/progress/DailyBonusDialog.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

void ShowDailyBonusButton::OnShowDailyBonus() {
    if (!dailyBonusCanvas || DialogShown() || !DailyBonus::IsAvailable(engine()))
        return;
    // A canvas closed by an earlier collect (the day has turned since) comes back small, to grow in again.
    SceneObject& canvas = dailyBonusCanvas->sceneObject();
    if (dailyBonusCanvas->dailyBonusDialog)
        dailyBonusCanvas->dailyBonusDialog->transform().SetLocalScale(Vector3::Zero());
    canvas.SetActive(true);
    dailyBonusCanvas->Show();
    Refresh();
}

bool ShowDailyBonusButton::DialogShown() const {
    return dailyBonusCanvas && dailyBonusCanvas->sceneObject().activeInHierarchy();
}

void ShowDailyBonusButton::Refresh() {
    const bool shown = !DialogShown() && DailyBonus::IsAvailable(engine());
    if (button)
        button->enabled = shown;
    if (image)
        image->enabled = shown;
}

void ShowDailyBonusButton::OnBeforeFirstFrame() {
    if (openMoment == OpenMoment::AtStart && !openedBySelf_) {
        openedBySelf_ = true;
        OnShowDailyBonus();
    }
    Refresh();
}

void ShowDailyBonusButton::OnFrame() {
    if (openMoment == OpenMoment::AfterMemorizing && !openedBySelf_) {
        if (Status::isMemorizing) {
            sawMemorizing_ = true;
        } else if (sawMemorizing_ && !Status::isCheckingAnswer && !Status::isDisplayedResult) {
            openedBySelf_ = true;
            // The first level teaches the taps with the finger; the dialog would cover the lesson.
            const bool tutorial = SaveDataManager::saveData &&
                                  SaveDataManager::saveData->achievedLevel == 0 &&
                                  !SaveDataManager::saveData->isHardLevel;
            if (!tutorial)
                OnShowDailyBonus();
        }
    }
    // The day can turn while a scene runs.
    Refresh();
}

}  // namespace wp
