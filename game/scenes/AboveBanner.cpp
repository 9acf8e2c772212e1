#include "game/scenes/AboveBanner.h"

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/RectTransform.h"

namespace wp {

void AboveBanner::Fit() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    const Screen& s = engine().screen;
    const float banner = Screen::BannerHeight(s.width, s.height) / Screen::ScaleFor(s.width, s.height);
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, -banner};
    rect->anchoredPosition = {0, banner / 2};
}

}  // namespace wp
