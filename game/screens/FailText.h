// The failure screen's title, which slides into place after its delay.
#pragma once

#include "platform/Component.h"

namespace wp {

class FailText : public Component {
public:
    // Slides the title to its place after `delayTime` seconds.
    void Show(float delayTime);
};

}  // namespace wp
