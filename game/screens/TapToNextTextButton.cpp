#include "game/screens/TapToNextTextButton.h"

#include "game/services/AdsManager.h"
#include "platform/Engine.h"

namespace wp {

void TapToNextTextButton::Show(float delayTime) {
    CallLater(&TapToNextTextButton::Active, delayTime);
}

void TapToNextTextButton::Active() {
    sceneObject().SetActive(true);
}

// The progress was saved at the win, so the reload deals the next level; the ad never holds the reload up.
void TapToNextTextButton::OnTapToNext() {
    if (AdsManager::instance)
        AdsManager::instance->ShowInterstitial();
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
