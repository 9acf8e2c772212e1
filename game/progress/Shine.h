// The rays behind the daily-bonus dialog, turning slowly while the dialog is open.
#pragma once

#include "platform/Component.h"
#include "platform/tween/TweenHandle.h"

namespace wp {

class Shine : public Component {
public:
    static constexpr float kTurnSeconds = 10.0f;  // seconds of one whole turn

    TweenHandle tween;  // the running rotation

    // Turns the shine a whole turn about its z axis every kTurnSeconds, forever; with reduced motion it
    // stands still.
    void StartRotate();
    // Stops the rotation where it is.
    void StopRotate();
};

}  // namespace wp
