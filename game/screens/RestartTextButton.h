// The failure screen's button that plays the same level again.
#pragma once

#include "platform/Component.h"

namespace wp {

class RestartTextButton : public Component {
public:
    // Activates the button's object after `delayTime` seconds; it is inactive in the template until then.
    void Show(float delayTime);
    // Click handler.
    void OnRestart();

private:
    void Active();
};

}  // namespace wp
