// Game time as of the current frame. Scene code reads time only from here, never from a wall clock.
//
// Two clocks run here. `time` is the game's: it stands still while the application is paused, as a phone's
// does. `realTime` is the host's: it runs on through a pause, and the local services that play out over time
// (an ad showing over the paused game) keep their time on it.
#pragma once

#include <cstdint>

namespace wp {

struct Clock {
    // Tolerance when comparing a due time with the clock, so that sums of frame deltas land on their mark.
    static constexpr double kEpsilon = 1e-6;

    double time = 0;      // seconds of game time since start, as of this frame
    double realTime = 0;  // seconds since start, pauses included, as of this frame
    float deltaTime = 0;  // seconds since the previous frame
    std::uint64_t frameCount = 0;
};

}  // namespace wp
