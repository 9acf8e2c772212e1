#include "platform/headless/SkippingClock.h"

namespace wp::headless {

double SkippingClock::NextDue() const {
    return engine_.NextDue();
}

void SkippingClock::Frame(double deltaTime) {
    const std::uint64_t activity = engine_.activity();
    const std::uint64_t started = engine_.tweens.startedCount();
    const double due = NextDue();
    engine_.Frame(deltaTime);
    ++framesRun_;
    if (settle)
        settle();
    const bool fired = due >= 0 && due <= engine_.clock.time + Clock::kEpsilon;
    quiet_ = !fired && activity == engine_.activity() && started == engine_.tweens.startedCount() &&
             engine_.mainThread.empty();
    activityAfter_ = engine_.activity();
    startedAfter_ = engine_.tweens.startedCount();
}

void SkippingClock::SkipQuietFrames(double target) {
    if (!skipping || !quiet_ || engine_.paused())
        return;
    // Input queued, or a button pressed between frames: the next frame has something to do.
    if (activityAfter_ != engine_.activity() || startedAfter_ != engine_.tweens.startedCount())
        return;
    if (!engine_.mainThread.empty())
        return;
    const double due = NextDue();
    double t = engine_.clock.time;
    std::uint64_t skipped = 0;
    // The same sums as stepping, so that the frame that runs next sees the time stepping would give it.
    for (;;) {
        const double next = t + kFrame;  // the frame that would run now
        if (due >= 0 && next + Clock::kEpsilon >= due)
            break;
        // The last whole frame before the target runs, as stepping runs it.
        if (!(next + kFrame <= target + Clock::kEpsilon))
            break;
        t = next;
        ++skipped;
    }
    if (skipped == 0)
        return;
    engine_.clock.time = t;
    engine_.clock.frameCount += skipped;
    framesSkipped_ += skipped;
}

void SkippingClock::Advance(double seconds) {
    AdvanceUntil(nullptr, seconds);
}

bool SkippingClock::AdvanceUntil(const std::function<bool()>& done, double limit) {
    if (done && done())
        return true;
    const double target = engine_.clock.time + limit;
    while (engine_.clock.time + kFrame <= target + Clock::kEpsilon) {
        SkipQuietFrames(target);
        const double before = engine_.clock.time;
        Frame(kFrame);
        if (done && done())
            return true;
        if (engine_.clock.time == before)
            return false;  // paused: time does not pass
    }
    const double rest = target - engine_.clock.time;
    if (rest > Clock::kEpsilon) {
        Frame(rest);
        if (done && done())
            return true;
    }
    return false;
}

}  // namespace wp::headless
