// A weak handle to a running tween, safe to keep after the tween has ended: it then reads as inactive
// and killing it does nothing, even when its slot in the pool has been reused.
#pragma once

#include <cstdint>

namespace wp {

class Tweens;

class TweenHandle {
public:
    TweenHandle() = default;

    // True while the tween it names is still running (or waiting out its delay).
    bool IsActive() const;
    // Stops the tween where it is, without its completion callback; nothing when it has already ended.
    void Kill();
    // Forgets the tween without stopping it.
    void Reset() { owner_ = nullptr; }

private:
    friend class Tween;
    friend class Tweens;
    TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}

    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;  // the slot's generation when the tween was started
};

}  // namespace wp
