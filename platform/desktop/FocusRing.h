// The keyboard's focus ring as boxes for the renderer's box pass: shared by every back end that takes keys
// (the desktop window, the web page), so that the ring looks the same on each.
#pragma once

#include <vector>

#include "platform/desktop/ServiceOverlay.h"

namespace wp {
struct Keyboard;
}

namespace wp::desktop {

// Adds the ring around the focused control, when the game shows one, for a screen `width` by `height` pixels.
void AddFocusRing(const Keyboard& keyboard, int width, int height, std::vector<ServiceOverlay::Box>& boxes);

}  // namespace wp::desktop
