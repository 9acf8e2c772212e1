// One of the hearts above the table: grows in when a life is given and shrinks away when it is lost.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class SceneObject;
class Transform;

class Heart : public Component {
public:
    Ref<SceneObject> hart;        // the heart's graphic, set by the scene
    Transform* hartTF = nullptr;  // transform of hart, taken at Init
    bool isActive = false;        // the heart counts as a life

    // Makes the heart appear.
    void Init();
    // Loses the heart at once; it shrinks away after delayTime seconds.
    void Less(float delayTime);
    // Brings the heart back.
    void Revive();
};

}  // namespace wp
