// The easing curves a tween can follow: how its progress in time maps to progress in value.
#pragma once

#include <cstdint>

namespace wp {

enum class Ease : std::uint8_t { Linear, InQuad, OutQuad, InBack, OutBack, OutBounce };

// Eased progress for time progress `t` in [0, 1]: 0 at t = 0 and 1 at t = 1; the back curves overshoot.
// Inline, as the pool evaluates it for every tween every frame.
inline float EaseValue(Ease ease, float t) {
    // Exact ends, so that a finished tween sits exactly on its end value whatever the curve.
    if (!(t > 0))
        return 0;
    if (t >= 1)
        return 1;
    constexpr float kBack = 1.70158f;  // overshoot of the back curves: about 10 % past the end
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return 1 + u * u * ((kBack + 1) * u + kBack);
        }
        case Ease::OutBounce: {
            constexpr float n = 7.5625f, d = 2.75f;
            if (t < 1 / d)
                return n * t * t;
            if (t < 2 / d) {
                t -= 1.5f / d;
                return n * t * t + 0.75f;
            }
            if (t < 2.5f / d) {
                t -= 2.25f / d;
                return n * t * t + 0.9375f;
            }
            t -= 2.625f / d;
            return n * t * t + 0.984375f;
        }
    }
    return t;
}

}  // namespace wp
