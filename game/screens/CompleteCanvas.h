// The completion screen: praise, and the button to the next level, shown part by part after their delays.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"

namespace wp {

class CompleteCanvas : public Component {
public:
    // Shows the screen in front of `camera`, its parts starting after `delayTime` seconds.
    void ShowCompleteUI(Camera* camera, float delayTime);

    Camera* shownWith = nullptr;  // the camera given to ShowCompleteUI
    float delayTime = 0;          // seconds from the deciding tap to the screen's start
};

}  // namespace wp
