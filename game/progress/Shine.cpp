#include "game/progress/Shine.h"

#include "platform/Engine.h"

namespace wp {

void Shine::StartRotate() {
    // A second start would leave two rotations fighting over the picture.
    tween.Kill();
    // A player who asked for reduced motion sees the rays stand still.
    if (engine().settings.reducedMotion)
        return;
    tween = engine()
                .tweens.LocalRotate(transform(), {0, 0, 360}, kTurnSeconds, RotateMode::FullTurn)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart)
                .handle();
}

void Shine::StopRotate() {
    tween.Kill();
}

}  // namespace wp
