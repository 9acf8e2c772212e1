// A half-line in world space: origin and unit direction.
#pragma once

#include "platform/Math.h"

namespace wp {

struct Ray {
    Vector3 origin{};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace wp
