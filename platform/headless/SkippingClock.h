// Moves a headless game on exactly as stepping it frame by frame would, but runs only the frames in which
// something can happen: the frame a delayed call, a tween's start or end or a service notice falls in, and
// the frame after any frame that did something. Frames in between are counted on the clock and not run.
//
// Why that is exact: between those frames the game only lets time pass. Every tween value is a function of
// the clock alone, so the frame that does run writes what the skipped ones would have left; components that
// poll state (rather than input) see a change in the frame after it, which always runs. The clock advances by
// the same sums of 1/60 s as stepping, so each frame that runs sees the very time stepping would show it.
//
// Two clocks are kept as stepping keeps them: the game clock, on which delayed calls and tweens fall and
// which stands still while the game is paused, and the real clock, on which the services' notices fall (an ad
// that pauses the game ends on it) and on which waits are measured.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/Engine.h"

namespace wp::headless {

class SkippingClock {
public:
    // The length of one frame, as the headless host steps.
    static constexpr double kFrame = 1.0 / 60.0;

    explicit SkippingClock(Engine& engine) : engine_(engine) {}

    // False: every frame runs, which is the reference the skipping is held to.
    bool skipping = true;
    // Run after every frame, so that work on service threads (a remote fetch) has been handed to the main
    // thread before the next frame; without it such work lands in whichever frame it happens to reach.
    std::function<void()> settle;

    // One frame of exactly `deltaTime` seconds, run.
    void Frame(double deltaTime);
    // Advances the real clock exactly `seconds` in frames of kFrame, the last one shorter if needed, as
    // HeadlessHost::Advance does. While the game is paused its own clock stands still.
    void Advance(double seconds);
    // Advances in frames of kFrame until `done` holds after a frame (checked first too), or `limit`
    // seconds of real time have passed; true when it held. `done` must read state that events change (flags,
    // counts, objects), not a value in mid-tween: frames that are skipped are never asked.
    bool AdvanceUntil(const std::function<bool()>& done, double limit);

    std::uint64_t framesRun() const { return framesRun_; }
    std::uint64_t framesSkipped() const { return framesSkipped_; }

private:
    struct Due {
        double game = -1;     // game time of the earliest delayed call or tween event; negative: none
        double service = -1;  // real time of the earliest service notice; negative: none
    };
    Due NextDue() const;
    // Moves the clocks over the quiet frames before the next due one, never past the last whole frame that
    // ends at or before `target` (real time).
    void SkipQuietFrames(double target);

    Engine& engine_;
    bool quiet_ = false;               // the last frame run did nothing but let time pass
    std::uint64_t activityAfter_ = 0;  // the engine's activity count when that frame ended
    std::uint64_t startedAfter_ = 0;   // tweens started by then
    std::uint64_t framesRun_ = 0;
    std::uint64_t framesSkipped_ = 0;
};

}  // namespace wp::headless
