// The failure screen's pulsing button that offers one more heart for a rewarded video.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class RectTransform;

class GetHeartButton : public Component {
public:
    // The registered heart button; the ads manager's reward dispatch calls it.
    static Ref<GetHeartButton> instance;

    bool enableFlag = true;  // one video request per button; never set back
    Ref<RectTransform> rectTransform;

    // Registers the button, and grows it in after `delayTime` seconds; it pulses once grown.
    void Show(float delayTime);
    // Pulses between scale 1.0 and 1.1 every second, until the screen goes or all tweens are killed.
    void Appeal();
    // Click handler.
    void OnGetHeart();
    // Reward handler: the level goes on with one heart.
    void RewardedGetHeart();
};

}  // namespace wp
