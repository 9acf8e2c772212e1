/*
 * Times each play against the engine's clock, so it runs out without isPlaying_ being cleared.
 */
#include "platform/ParticleEffect.h"

#include "platform/Engine.h"

namespace wp {

void ParticleEffect::Play() {
    isPlaying_ = true;
    ++playCount_;
    startTime_ = engine().clock.time;
}

bool ParticleEffect::isPlaying() const {
    return isPlaying_ && engine().clock.time < startTime_ + duration;
}

}  // namespace wp
