// The HUD button that moves on to the next level, paid for with a rewarded video that it does not wait for.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class RectTransform;

class SkipButton : public Component {
public:
    Ref<RectTransform> rectTransform;
    bool enableFlag = true;  // false after the first accepted press

    // Schedules the slide-in; at level start.
    void Init();
    // Slides the button in from its laid-out place.
    void Show();
    // One attention pulse, as the hint button's.
    void Appeal();
    // Click handler: grants the skip at once, then shows the video.
    void OnSkip();
    // Advances the progress, saves it and starts the next attempt.
    void RewardedSkip();
};

}  // namespace wp
