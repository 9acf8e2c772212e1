#include "game/scenes/AboveBanner.h"

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace wp {

void AboveBanner::Fit() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const Screen& s = engine().screen;
    // In the units of its canvas, which may be drawn larger than the rest of the interface.
    const Canvas* canvas = rect->canvas();
    const float k = canvas ? canvas->scaleFactor() : Screen::ScaleFor(s.width, s.height);
    const float banner = Screen::BannerHeight(s.width, s.height) / k;
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, -banner};
    rect->anchoredPosition = {0, banner / 2};
}

}  // namespace wp
