// One running animation in the tween pool: what it animates, its timing and its completion callback,
// configured by chained setters right after a `Tweens` method has started it.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/tween/Callback.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace wp {

class Tweens;

// A duration or delay as the tweens take it: a negative one, or NaN, reads as 0.
inline float NonNegativeSeconds(float seconds) {
    return seconds > 0 ? seconds : 0;
}

// How a tween with several loops plays them: each from the start again, or forwards and backwards in turn.
enum class LoopType : std::uint8_t { Restart, Yoyo };

// Fast turns to the target orientation the shortest way; FullTurn interpolates the Euler angles as given,
// so that 0 -> 360 degrees is one whole turn.
enum class RotateMode : std::uint8_t { Fast, FullTurn };

class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    Tween& SetEase(Ease ease);
    // Seconds to wait before the tween starts; start values are read when the wait is over.
    Tween& SetDelay(float seconds);
    // `loops` is the number of plays in all (1: once); -1 plays forever. A yoyo play of the stated duration
    // runs one way, so a yoyo of 2 goes to the end value and back.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // The given end value becomes an offset from the start value.
    Tween& SetRelative();
    // Runs once after the last play; never for a tween that loops forever, is killed or loses its target.
    Tween& OnComplete(Callback callback);
    // Stops the tween where it is; no completion callback runs. Prefer a handle when the kill comes later.
    void Kill();
    // A handle that stays safe after this tween has ended.
    TweenHandle handle() const;

    bool IsActive() const { return state_ != State::Free; }
    float duration() const { return duration_; }  // seconds of one play
    float delay() const { return delay_; }        // seconds before the first play
    int loops() const { return loops_; }

private:
    friend class Tweens;

    enum class Kind : std::uint8_t {
        Value,
        Move,
        LocalMove,
        MoveX,
        Rotate,
        LocalRotate,
        Scale,
        ScaleX,
        Punch,
        AnchorPosX,
        AnchorPosY,
        Counter,
        Call,
    };
    enum class State : std::uint8_t { Free, Running, Completing };

    // Hands a change of timing or curve on to the pool's per-frame copy.
    void Changed();

    // The configuration as set. The pool mirrors what it reads every frame into its own compact arrays
    // (see `Tweens::Sync`), so this object is only read when a tween starts, ends, is configured or
    // animates something other than a plain value.
    double startTime_ = 0;  // pool time at creation, seconds
    float delay_ = 0;       // seconds
    float duration_ = 0;    // seconds of one play
    int loops_ = 1;         // total plays; -1 forever
    State state_ = State::Free;
    Kind kind_ = Kind::Value;
    Ease ease_ = Ease::OutQuad;
    LoopType loopType_ = LoopType::Restart;
    bool started_ = false;   // start values captured
    bool relative_ = false;  // to_ is an offset until the start
    RotateMode rotateMode_ = RotateMode::Fast;
    Vector3 from_{};  // start value (Euler degrees for rotations; x only for single-axis kinds)
    Vector3 to_{};    // end value, or the offset of a relative tween until it starts; punch: the punch
    std::int64_t countFrom_ = 0, countTo_ = 0;  // counter: start and end value, exactly
    void* target_ = nullptr;
    double perSecond_ = 0;                  // plays per second: 1 / duration_, set at the start
    std::shared_ptr<const Lifetime> life_;  // target's lifetime; null for targets without one
    Quaternion q0_{}, q1_{};                // rotations: start and end orientation (punch: rest)
    int vibrato_ = 10;                      // punch: number of swings
    float elasticity_ = 1;                  // punch: back-swing reach as a share of the punch, 0..1
    std::uint64_t seq_ = 0;                 // creation order, to break ties between equal end times
    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;       // slot in the pool
    std::uint32_t generation_ = 0;  // bumped each time the slot is freed
    Callback onComplete_;
};

}  // namespace wp
