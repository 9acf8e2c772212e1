#include "game/scenes/AboveBanner.h"

#include "platform/Engine.h"
#include "platform/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace wp {

void AboveBanner::Fit() {
    if (auto* rect = GetComponent<RectTransform>())
        FitTo(*rect, rect->canvas());
}

void AboveBanner::OnBeforeFirstFrame() {
    canvasSought_ = false;  // the scene is built: look again
    OnFrame();
}

void AboveBanner::OnFrame() {
    auto* rect = GetComponent<RectTransform>();
    if (!rect)
        return;
    // Looked for once; again only if the canvas found has gone.
    if (!canvasSought_ || (inCanvas_ && !canvas_)) {
        canvas_ = Ref<Canvas>(rect->canvas());
        canvasSought_ = true;
        inCanvas_ = static_cast<bool>(canvas_);
    }
    FitTo(*rect, canvas_.get());
}

void AboveBanner::FitTo(RectTransform& rect, const Canvas* canvas) {
    const Screen& s = engine().screen;
    // In the units of its canvas, which may be drawn larger than the rest of the interface.
    const float k = canvas ? canvas->scaleFactor() : Screen::ScaleFor(s.width, s.height);
    const float banner = Screen::BannerHeight(s.width, s.height) / k;
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, -banner};
    rect.anchoredPosition = {0, banner / 2};
}

}  // namespace wp
