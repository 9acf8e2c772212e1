/*
 * Shows the shop badge if the saved coins cover the skin price, and opens the shop on a click,
 * ending all tweens before the scene changes.
 */
#include "game/screens/GoToSkinButton.h"

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"
#include "platform/ui/Widgets.h"

namespace wp {

void GoToSkinButton::OnBeforeFirstFrame() {
    if (!badgeImage || !SaveDataManager::saveData)
        return;
    // Coins equal to the price are enough.
    if (SaveDataManager::saveData->coins < Parameters::Entity().skinPrice)
        return;
    badgeImage->enabled = true;
    engine().tweens.Scale(badgeImage->transform(), Vector3::One(), 0.5f).SetEase(Ease::OutBack);
}

void GoToSkinButton::OnGoToSkin() {
    engine().tweens.KillAll();
    engine().scenes.Load("Skin");
}

}  // namespace wp
