// Game time as of the current frame. Scene code reads time only from here, never from a wall clock.
#pragma once

#include <cstdint>

namespace wp {

struct Clock {
    // Tolerance when comparing a due time with the clock, so that sums of frame deltas land on their mark.
    static constexpr double kEpsilon = 1e-6;

    double time = 0;          // seconds of game time since start, as of this frame
    float deltaTime = 0;      // seconds since the previous frame
    std::uint64_t frameCount = 0;
};

}  // namespace wp
