/*
 * The life flag changes at once, while the graphic follows through scale tweens. A heart without a
 * graphic still counts as a life and still sounds when lost.
 */
#include "game/stage/Heart.h"

#include "game/flow/Parameters.h"
#include "game/services/TinyAudio.h"
#include "platform/Engine.h"

namespace wp {

void Heart::Init() {
    if (hart)
        hartTF = &hart->transform();
    isActive = true;
    if (hartTF)
        engine()
            .tweens.Scale(*hartTF, Vector3::One(), Parameters::Entity().heartInitTime)
            .SetEase(Ease::InBack);
}

void Heart::Less(float delayTime) {
    if (hartTF)
        engine()
            .tweens.Scale(*hartTF, Vector3::Zero(), Parameters::Entity().cardFlipTime)
            .SetDelay(delayTime);
    // Heard as the heart starts to shrink, after the wrong pair's shake.
    engine().tweens.DelayedCall(delayTime, [] { TinyAudio::PlaySE(TinyAudio::SE::HeartLost); });
    // Cleared without waiting for the delay, so a second loss during the shake picks another heart
    // in LifeManager::LessHeart.
    isActive = false;
}

void Heart::Revive() {
    if (hartTF)
        engine()
            .tweens.Scale(*hartTF, Vector3::One(), Parameters::Entity().heartInitTime)
            .SetEase(Ease::InBack);
    isActive = true;
}

}  // namespace wp
