// Frames a camera for the screen's shape: position, tilt and orthographic size chosen from its aspect ratio.
#pragma once

#include "platform/Component.h"

namespace wp {

class CameraPosition : public Component {
public:
    // Places this object's transform and sets its camera's orthographic size for the current screen.
    void Init();

protected:
    // Runs once when the scene's objects are created, so the first frame is already framed.
    void OnCreated() override { Init(); }
};

}  // namespace wp
