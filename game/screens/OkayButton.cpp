/*
 * A click ends all running tweens, then loads the game scene.
 */
#include "game/screens/OkayButton.h"

#include "platform/Engine.h"

namespace wp {

void OkayButton::OnOkay() {
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
