// Placeholder until the tween facility lands: the engine advances it once a frame.
#pragma once

namespace wp {

class Tweens {
public:
    void Advance(float /*deltaTime*/) {}
    void KillAll() {}
};

}  // namespace wp
