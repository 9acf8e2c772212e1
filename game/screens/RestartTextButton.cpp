#include "game/screens/RestartTextButton.h"

#include "platform/Engine.h"

namespace wp {

void RestartTextButton::Show(float delayTime) {
    CallLater(&RestartTextButton::Active, delayTime);
}

void RestartTextButton::Active() {
    sceneObject().SetActive(true);
}

// Nothing was saved at the failure, so the reload deals the same level again.
void RestartTextButton::OnRestart() {
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
