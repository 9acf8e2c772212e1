// Keeps its rectangle over the window above the ad banner strip, whose height follows the window: what a
// dialog or a result screen shows stands in it, so that the banner never hides a part of it.
#pragma once

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class Canvas;
class RectTransform;

class AboveBanner : public Component {
public:
    // Fits the rectangle to the current window now.
    void Fit();

protected:
    // Runs before the first frame and every frame after it, so that a window that changes is followed at
    // once.
    void OnBeforeFirstFrame() override;
    void OnFrame() override;

private:
    void FitTo(RectTransform& rect, const Canvas* canvas);

    // The canvas it stands in, taken once the scene is built (the frames would ask every frame).
    Ref<Canvas> canvas_;
    bool canvasSought_ = false, inCanvas_ = false;
};

}  // namespace wp
