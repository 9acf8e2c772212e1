// The completion screen's button on to the next level, after an interstitial when pacing allows.
#pragma once

#include "platform/Component.h"

namespace wp {

class TapToNextTextButton : public Component {
public:
    // Activates the button's object after `delayTime` seconds; it is inactive in the template until then.
    void Show(float delayTime);
    // Click handler.
    void OnTapToNext();

private:
    void Active();
};

}  // namespace wp
