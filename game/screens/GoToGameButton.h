// The shop's button back to the game.
#pragma once

#include "platform/Component.h"

namespace wp {

class GoToGameButton : public Component {
public:
    // Click handler: loads the "Game" scene.
    void OnGoToGame();
};

}  // namespace wp
