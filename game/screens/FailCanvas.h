// The failure screen: its title, the extra-heart button and the restart button, shown after their delays.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class FailText;
class GetHeartButton;
class RestartTextButton;

class FailCanvas : public Component {
public:
    // Set by the template.
    Ref<FailText> failText;
    Ref<GetHeartButton> getHeartButton;
    Ref<RestartTextButton> restartTextButton;

    // Renders the screen through `camera`; the title comes after `delayTime` + completeTextDelayTime seconds,
    // the heart button completeNextButtonDelayTime later and the restart button one second after that.
    void ShowFailUI(Camera* camera, float delayTime);
    // Takes the screen away, with every delayed call of its parts, when the level goes on after an extra
    // heart.
    void Remove();
};

}  // namespace wp
