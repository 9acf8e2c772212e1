// The okay button of the dialogs: a plain return to the game.
#pragma once

#include "platform/Component.h"

namespace wp {

class OkayButton : public Component {
public:
    // Click handler: loads the "Game" scene.
    void OnOkay();
};

}  // namespace wp
