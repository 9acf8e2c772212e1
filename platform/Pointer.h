// The primary pointer (first touch or left mouse button) as of the current frame.
#pragma once

#include "platform/Math.h"

namespace wp {

struct Pointer {
    bool wentDown = false;  // pressed during this frame
    bool wentUp = false;    // released during this frame
    bool isDown = false;
    Vector2 position{};     // screen pixels, origin at the top-left corner, y downwards
};

}  // namespace wp
