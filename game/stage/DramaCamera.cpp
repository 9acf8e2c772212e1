#include "game/stage/DramaCamera.h"

#include "game/flow/Parameters.h"
#include "platform/Engine.h"

namespace wp {

void DramaCamera::Init() {
    tF = &transform();
}

namespace {
// The glide's length; with reduced motion the camera cuts to the new view when the glide would begin.
float GlideSeconds(const Engine& engine) {
    return engine.settings.reducedMotion ? 0.0f : Parameters::Entity().completeMoveCameraTime;
}
}  // namespace

void DramaCamera::CompleteMove(float delayTime) {
    float t = GlideSeconds(engine());
    engine().tweens.Move(*tF, {1.7f, 3.4f, -2.2f}, t).SetDelay(delayTime);
    engine().tweens.Rotate(*tF, {20, -20, 0}, t).SetDelay(delayTime);
}

void DramaCamera::FailMove(float delayTime) {
    defaultPos = tF->position();
    defaultQuaternion = tF->rotation();
    float t = GlideSeconds(engine());
    engine().tweens.Move(*tF, {-2.3f, 3.4f, -2.2f}, t).SetDelay(delayTime);
    engine().tweens.Rotate(*tF, {20, 20, 0}, t).SetDelay(delayTime);
}

void DramaCamera::Reset() {
    tF->SetPosition(defaultPos);
    tF->SetRotation(defaultQuaternion);
}

}  // namespace wp
