// The contrast of two colours as readers of text perceive it: the relative luminance of sRGB colours and the
// ratio between two of them (1 to 21), and a see-through colour laid over another.
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace wp::test {

inline float Luminance(Color c) {
    const auto channel = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

inline float ContrastRatio(Color a, Color b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// `top` at its opacity over an opaque `under`.
inline Color Over(Color top, Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

}  // namespace wp::test
