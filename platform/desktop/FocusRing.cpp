/*
 * Turns the keyboard's focus rectangle into eight flat boxes, four to a band, appended to the
 * caller's list with the dark band ahead of the bright one.
 */
#include "platform/desktop/FocusRing.h"

#include <algorithm>

#include "platform/Keyboard.h"

namespace wp::desktop {

void AddFocusRing(const Keyboard& keyboard, int width, int height, std::vector<ServiceOverlay::Box>& boxes) {
    if (!keyboard.focusShown)
        return;
    // A bright band inside a dark one, so that it shows on light and dark alike.
    const float u = std::max(1.0f, static_cast<float>(std::min(width, height)) / 360);
    const Rect r = keyboard.focusRect;
    auto ring = [&](float out, float thick, Color color) {
        const float x = r.x - out, y = r.y - out, w = r.width + 2 * out, h = r.height + 2 * out;
        boxes.push_back({{x, y, w, thick}, color, "", 0});
        boxes.push_back({{x, y + h - thick, w, thick}, color, "", 0});
        boxes.push_back({{x, y, thick, h}, color, "", 0});
        boxes.push_back({{x + w - thick, y, thick, h}, color, "", 0});
    };
    // At 720 by 1280 pixels u is 2: the dark band covers 0 to 10 pixels outside the control, the
    // bright one 2 to 8.
    ring(5 * u, 5 * u, {0.1f, 0.07f, 0.16f, 1});
    ring(4 * u, 3 * u, {1.0f, 0.84f, 0.1f, 1});
}

}  // namespace wp::desktop
