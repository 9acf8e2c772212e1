// The engine's tween pool: starts moves, rotations, scales, punches, widget slides, counters and delayed
// callbacks, and advances them all once a frame, exactly for any frame length.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Transform.h"
#include "platform/tween/Callback.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace wp {

class RectTransform;
class Text;

class Tweens {
public:
    // Without a clock the pool keeps its own time from the deltas it is given. With the engine's clock,
    // a tween started during a frame counts from that frame's time, as the engine's delayed calls do.
    explicit Tweens(const Clock* clock = nullptr, Log* log = nullptr);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // --- transforms (held by reference; a tween whose object is destroyed is dropped) ------------------
    Tween& Move(Transform& target, Vector3 to, float seconds);       // world position
    Tween& LocalMove(Transform& target, Vector3 to, float seconds);  // local position
    Tween& MoveX(Transform& target, float x, float seconds);         // world X only
    // World rotation to Euler angles in degrees.
    Tween& Rotate(Transform& target, Vector3 euler, float seconds, RotateMode mode = RotateMode::Fast);
    Tween& LocalRotate(Transform& target, Vector3 euler, float seconds, RotateMode mode = RotateMode::Fast);
    Tween& Scale(Transform& target, Vector3 to, float seconds);  // local scale
    Tween& Scale(Transform& target, float to, float seconds);    // uniform local scale
    Tween& ScaleX(Transform& target, float x, float seconds);    // local scale X only
    // A decaying swing of the local rotation by up to `punch` degrees, ending at the rotation it started
    // from; `vibrato` swings, each swing back past the rest reaching `elasticity` of the punch.
    Tween& PunchRotation(Transform& target, Vector3 punch, float seconds, int vibrato = 10,
                         float elasticity = 1);

    // --- widgets -----------------------------------------------------------------------------------------
    Tween& AnchorPosX(RectTransform& target, float x, float seconds);
    Tween& AnchorPosY(RectTransform& target, float y, float seconds);
    // Counts from `from` to `to`, writing whole numbers as plain decimals into the label.
    Tween& Counter(Text& target, int from, int to, float seconds);

    // --- plain values and calls --------------------------------------------------------------------------
    // Animates a float the caller owns and keeps alive for as long as the tween runs.
    Tween& Value(float& target, float from, float to, float seconds);
    // Runs `callback` after `seconds`; it is a tween, so KillAll drops it too.
    Tween& DelayedCall(float seconds, Callback callback);

    // Advances every running tween by `deltaTime` seconds. Completion callbacks run afterwards, in the
    // order the tweens ended; tweens they start advance from the next call.
    void Advance(float deltaTime);
    // Stops every tween at once; no completion callback runs.
    void KillAll();
    // Number of tweens running or waiting out their delay.
    int activeCount() const { return active_; }
    // The pool's time, seconds: the clock's time or the sum of the deltas advanced.
    double time() const;
    // The earliest pool time at which a frame can see more than values moving along their curves: a tween
    // reading its start values after its delay, or one ending (and running its callback). A little early
    // rather than late, so that a caller skipping quiet frames never passes the frame it falls in. Negative
    // when no tween will ever end or start. Walks the pool: for a host between frames, not for the pass.
    double NextEventTime() const;
    // Tweens started since the pool was made, so that a host can tell that a frame began something.
    std::uint64_t startedCount() const { return nextSeq_; }

private:
    friend class Tween;
    friend class TweenHandle;

    static constexpr std::uint32_t kBlockSize = 1024;  // tweens per block; blocks never move

    // What the per-frame pass reads, one array per field, so that the pass streams through a few dense
    // rows instead of whole tweens. Derived from each tween's own fields by `Sync`, and moved on from
    // play to play by `NextPlay`.
    struct alignas(64) HotBlock {
        // Read every frame.
        double start[kBlockSize];         // pool time the current play began, seconds
        double until[kBlockSize];         // pool time, less the tolerance, at which the current play is over
        float rate[kBlockSize];           // plays per second
        float from[kBlockSize];           // plain values: start value (0 for other kinds)
        float span[kBlockSize];           // plain values: end minus start (1 for other kinds)
        float* out[kBlockSize];           // plain values: where the value is written
        std::uint32_t shape[kBlockSize];  // the ease, and kBack while the current play runs backwards
        std::uint32_t mode[kBlockSize];   // one of kStepped, kPlain, kTargeted, kCurved, maybe with kYoyo
        // Read once a play.
        double base[kBlockSize];       // pool time the first play begins: creation plus delay, seconds
        double limit[kBlockSize];      // seconds after `base` at which the last play ends; infinite forever
        double perSecond[kBlockSize];  // plays per second, to count plays exactly
        double length[kBlockSize];     // seconds of one play
    };
    // HotBlock::mode. Zero is a free or completing slot, which the pass skips.
    static constexpr std::uint32_t kStepped = 1;  // not started yet or of no length: the full step each frame
    static constexpr std::uint32_t kPlain = 2;    // a plain value with a linear or quadratic curve
    static constexpr std::uint32_t kTargeted = 3;  // any other kind: the arrays give its eased progress
    static constexpr std::uint32_t kCurved = 4;    // a plain value with one of the other curves
    static constexpr std::uint32_t kKindMask = 7;
    static constexpr std::uint32_t kYoyo = 8;   // odd plays run backwards
    static constexpr std::uint32_t kBack = 16;  // HotBlock::shape: this play runs backwards
    static constexpr std::uint32_t kEaseMask = 15;

    struct Ended {
        double time;  // when it ended, seconds of pool time
        std::uint64_t seq;
        std::uint32_t index;
        std::uint32_t generation;
    };

    Tween& Start(Tween::Kind kind, void* target, std::shared_ptr<const Lifetime> life, float seconds);
    Tween& Slot(std::uint32_t index) { return blocks_[index / kBlockSize][index % kBlockSize]; }
    void AddBlock();
    void Free(Tween& t);
    // For the first `count` tweens of a block, what the short step gives: each plain value in mid-play
    // (`value`), and whether that is all the tween needs this frame (`done`). Reads the arrays alone.
    static void ShortSteps(const HotBlock& h, std::uint32_t count, double now, float* __restrict value,
                           std::uint32_t* __restrict done);
    // Everything else a tween in row `i` of block `b` needs this frame: a new play, its end, the kinds
    // and curves the short step leaves out, the full step. Pushes the tween onto ended_ when it ends.
    void LongStep(std::uint32_t b, std::uint32_t i, double now);
    // Moves row `i` on to the play that `now` falls in; false when the full step must take over (the
    // tween is waiting again or has reached its end).
    static bool NextPlay(HotBlock& h, std::uint32_t i, double now);
    // Brings the tween's row in the per-frame arrays up to date with its fields.
    void Sync(const Tween& t);
    // The full step, for everything the short step in Advance leaves out.
    bool Step(Tween& t, double now);  // true when the tween has reached its end
    void CaptureStart(Tween& t);
    void Apply(Tween& t, float eased);
    // Applies a started tween of a kind other than a plain value, or drops it when its target is gone.
    void ApplyTargeted(Tween& t, float eased);
    void ApplyEnd(Tween& t);
    void Kill(std::uint32_t index, std::uint32_t generation);
    bool IsActive(std::uint32_t index, std::uint32_t generation) const;

    const Clock* clock_;
    Log* log_;
    double ownTime_ = 0;  // seconds advanced, when there is no clock
    std::vector<std::unique_ptr<Tween[]>> blocks_;
    std::vector<std::unique_ptr<HotBlock>> hot_;  // one per block of tweens
    std::vector<std::uint32_t> free_;             // free slots, taken from the back
    std::uint32_t used_ = 0;                      // one past the highest slot ever used
    int active_ = 0;
    std::uint64_t nextSeq_ = 0;
    std::vector<Ended> ended_;  // scratch for one Advance
    bool advancing_ = false;
};

}  // namespace wp
