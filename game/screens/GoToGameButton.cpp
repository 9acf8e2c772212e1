/*
 * A click ends all running tweens before the scene is replaced.
 */
#include "game/screens/GoToGameButton.h"

#include "platform/Engine.h"

namespace wp {

void GoToGameButton::OnGoToGame() {
    engine().tweens.KillAll();
    engine().scenes.Load("Game");
}

}  // namespace wp
