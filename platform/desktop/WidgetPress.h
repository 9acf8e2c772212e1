// Presses the button or toggle a player sees on top under a screen point: shared by every back end that
// takes presses from a real pointer (the desktop window, the web page).
#pragma once

#include "platform/Math.h"

namespace wp {
class Engine;
}

namespace wp::desktop {

// Presses the topmost enabled button or toggle of the drawn canvases under `screen` (pixels, from the top
// left); false when none is there or it took no press.
bool PressTopWidget(Engine& engine, Vector2 screen);

}  // namespace wp::desktop
