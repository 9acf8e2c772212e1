/*
 * Tweens the title's vertical position to -360 in half a second, overshooting a little before it
 * settles.
 */
#include "game/screens/FailText.h"

#include "platform/Engine.h"
#include "platform/ui/RectTransform.h"

namespace wp {

void FailText::Show(float delayTime) {
    if (auto* rect = GetComponent<RectTransform>())
        engine().tweens.AnchorPosY(*rect, -360, 0.5f).SetEase(Ease::OutBack).SetDelay(delayTime);
}

}  // namespace wp
