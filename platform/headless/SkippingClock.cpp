#include "platform/headless/SkippingClock.h"

namespace wp::headless {

namespace {
void TakeEarlier(double& best, double due) {
    if (due >= 0 && (best < 0 || due < best))
        best = due;
}
}  // namespace

SkippingClock::Due SkippingClock::NextDue() const {
    Due due;
    due.game = engine_.NextCallDue();
    TakeEarlier(due.game, engine_.tweens.NextEventTime());
    for (const auto& service : engine_.services.ticking)
        if (service)
            TakeEarlier(due.service, service->NextDue());
    return due;
}

void SkippingClock::Frame(double deltaTime) {
    const std::uint64_t activity = engine_.activity();
    const std::uint64_t started = engine_.tweens.startedCount();
    const Due due = NextDue();
    engine_.Frame(deltaTime);
    ++framesRun_;
    if (settle)
        settle();
    const Clock& clock = engine_.clock;
    // A game due falls only in a frame that ran (a paused frame runs no calls or tweens).
    const bool ran = !engine_.paused();
    const bool fired = (due.game >= 0 && ran && due.game <= clock.time + Clock::kEpsilon) ||
                       (due.service >= 0 && due.service <= clock.realTime + Clock::kEpsilon);
    quiet_ = !fired && activity == engine_.activity() && started == engine_.tweens.startedCount() &&
             engine_.mainThread.empty();
    activityAfter_ = engine_.activity();
    startedAfter_ = engine_.tweens.startedCount();
}

void SkippingClock::SkipQuietFrames(double target) {
    if (!skipping || !quiet_)
        return;
    // Input queued, or a button pressed between frames: the next frame has something to do.
    if (activityAfter_ != engine_.activity() || startedAfter_ != engine_.tweens.startedCount())
        return;
    if (!engine_.mainThread.empty())
        return;
    const Due due = NextDue();
    // Paused, or held by the pause menu: the game clock stands while frames go by.
    const bool still = engine_.paused() || engine_.clockHeld();
    const bool paused = engine_.paused();
    double t = engine_.clock.time, real = engine_.clock.realTime;
    std::uint64_t skipped = 0;
    // The same sums as stepping, so that the frame that runs next sees the times stepping would give it.
    for (;;) {
        // The frame that would run now.
        const double nextReal = real + kFrame;
        const double next = still ? t : t + kFrame;
        if (!still && due.game >= 0 && next + Clock::kEpsilon >= due.game)
            break;
        if (due.service >= 0 && nextReal + Clock::kEpsilon >= due.service)
            break;
        // The last whole frame before the target runs, as stepping runs it.
        if (!(nextReal + kFrame <= target + Clock::kEpsilon))
            break;
        t = next;
        real = nextReal;
        ++skipped;
    }
    if (skipped == 0)
        return;
    engine_.clock.time = t;
    engine_.clock.realTime = real;
    if (!paused)
        engine_.clock.frameCount += skipped;
    framesSkipped_ += skipped;
}

void SkippingClock::Advance(double seconds) {
    AdvanceUntil(nullptr, seconds);
}

bool SkippingClock::AdvanceUntil(const std::function<bool()>& done, double limit) {
    if (done && done())
        return true;
    const Clock& clock = engine_.clock;
    const double target = clock.realTime + limit;
    while (clock.realTime + kFrame <= target + Clock::kEpsilon) {
        SkipQuietFrames(target);
        Frame(kFrame);
        if (done && done())
            return true;
    }
    const double rest = target - clock.realTime;
    if (rest > Clock::kEpsilon) {
        Frame(rest);
        if (done && done())
            return true;
    }
    return false;
}

}  // namespace wp::headless
