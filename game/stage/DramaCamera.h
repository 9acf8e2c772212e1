// The camera that films the end-of-level scenes: it glides to a side view, and jumps back after an extra heart.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class DramaCamera : public Component {
public:
    Transform* tF = nullptr;
    Vector3 defaultPos{};          // recorded by FailMove, restored by Reset
    Quaternion defaultQuaternion;  // recorded by FailMove, restored by Reset

    void Init();
    Camera* GetCamera() const { return GetComponent<Camera>(); }
    void CompleteMove(float delayTime);
    void FailMove(float delayTime);
    void Reset();
};

}  // namespace wp
