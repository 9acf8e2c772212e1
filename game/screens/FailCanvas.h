// The failure screen: its title, the extra-heart button and the restart button, shown after their delays.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"

namespace wp {

class FailCanvas : public Component {
public:
    // Shows the screen in front of `camera`, its parts starting after `delayTime` seconds.
    void ShowFailUI(Camera* camera, float delayTime);
    // Takes the screen away when the level goes on after an extra heart.
    void Remove();

    Camera* shownWith = nullptr;  // the camera given to ShowFailUI
    float delayTime = 0;          // seconds from the deciding tap to the screen's start
};

}  // namespace wp
