/*
 * Two scenes start from the pose the friend stands in: LookAtPlayer chains a turn, a pause and the
 * hug, while GoIn chains a turn and the walk inside. Init must run first, since the moves go
 * through tF.
 */
#include "game/stage/Friend.h"

#include "game/flow/Parameters.h"
#include "platform/Engine.h"

namespace wp {

void Friend::Init() {
    tF = &transform();
    animator = GetComponent<Animator>();
    isAngry = false;
}

void Friend::Trigger(std::int32_t id) {
    if (animator) animator->SetTrigger(id);
}

void Friend::LookAtPlayer(float delayTime) {
    engine()
        .tweens.Rotate(*tF, {0, 270, 0}, Parameters::Entity().completeAnimationTime)
        .SetDelay(delayTime)
        .OnComplete([this] { Hug(); });
}

// The pause equals the turn's length, so with a delay of 1 second and a completeAnimationTime of 2
// the hug fires at 5 seconds.
void Friend::Hug() { CallLater(&Friend::FireHug, Parameters::Entity().completeAnimationTime); }

void Friend::FireHug() { Trigger(hugAnimationHash); }

void Friend::GoIn(float delayTime) {
    // The pose is read at the call, before the delayed turn changes it.
    defaultPos = tF->position();
    defaultQuaternion = tF->rotation();
    engine()
        .tweens.Rotate(*tF, {0, 270, 0}, Parameters::Entity().completeAnimationTime)
        .SetDelay(delayTime)
        .OnComplete([this] { Trigger(goInAnimationHash); });
}

void Friend::MoveToPlayer() {
    engine()
        .tweens.MoveX(*tF, -0.5f, Parameters::Entity().completeAnimationTime)
        .SetEase(Ease::Linear)
        .OnComplete([this] {
            if (isAngry) return;
            Trigger(angryAnimationHash);
            isAngry = true;
        });
}

void Friend::Reset() {
    tF->SetPosition(defaultPos);
    tF->SetRotation(defaultQuaternion);
    isAngry = false;
    Trigger(idleAnimationHash);
}

}  // namespace wp
