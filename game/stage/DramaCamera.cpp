#include "game/stage/DramaCamera.h"

#include "game/flow/Parameters.h"
#include "platform/Engine.h"

namespace wp {

void DramaCamera::Init() { tF = &transform(); }

void DramaCamera::CompleteMove(float delayTime) {
    float t = Parameters::Entity().completeMoveCameraTime;
    engine().tweens.Move(*tF, {1.7f, 3.4f, -2.2f}, t).SetDelay(delayTime);
    engine().tweens.Rotate(*tF, {20, -20, 0}, t).SetDelay(delayTime);
}

void DramaCamera::FailMove(float delayTime) {
    defaultPos = tF->position();
    defaultQuaternion = tF->rotation();
    float t = Parameters::Entity().completeMoveCameraTime;
    engine().tweens.Move(*tF, {-2.3f, 3.4f, -2.2f}, t).SetDelay(delayTime);
    engine().tweens.Rotate(*tF, {20, 20, 0}, t).SetDelay(delayTime);
}

void DramaCamera::Reset() {
    tF->SetPosition(defaultPos);
    tF->SetRotation(defaultQuaternion);
}

}  // namespace wp
