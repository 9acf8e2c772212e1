/*
 * Open must come first: it stores the rotation before the swing, and Reset does nothing until
 * then.
 */
#include "game/stage/Door.h"

#include "platform/Engine.h"

namespace wp {

void Door::Open(float delayTime) {
    tF = &transform();
    defaultQuaternion = tF->rotation();
    engine().tweens.Rotate(*tF, {0, -20, 0}, 0.8f).SetDelay(delayTime).SetEase(Ease::OutBounce);
}

void Door::Reset() {
    if (tF) tF->SetRotation(defaultQuaternion);
}

}  // namespace wp
