// The contrast sums of the contrast tests: the game's own luminance and ratio, and a see-through colour laid
// over another.
#pragma once

#include "platform/Math.h"

namespace wp::test {

using math::ContrastRatio;
using math::Luminance;

// `top` at its opacity over an opaque `under`.
inline Color Over(Color top, Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a), 1};
}

}  // namespace wp::test
