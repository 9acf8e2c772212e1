// The easing curves a tween can follow: how its progress in time maps to progress in value.
#pragma once

#include <cstdint>

namespace wp {

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InBack, OutBack, OutBounce };

// Eased progress for time progress `t` in [0, 1]: 0 at t = 0 and 1 at t = 1; the back curves overshoot.
float EaseValue(Ease ease, float t);

}  // namespace wp
