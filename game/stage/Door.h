// The door beside the friend, which swings open at the end of a level and closes again after an extra heart.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Door : public Component {
public:
    Transform* tF = nullptr;
    Quaternion defaultQuaternion;  // world rotation recorded by Open, restored by Reset

    // Swings the door to Y -20 degrees after `delayTime` seconds.
    void Open(float delayTime);
    void Reset();
};

}  // namespace wp
