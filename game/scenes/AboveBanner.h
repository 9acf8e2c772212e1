// Keeps its rectangle over the window above the ad banner strip, whose height follows the window: what a
// dialog or a result screen shows stands in it, so that the banner never hides a part of it.
#pragma once

#include "platform/Component.h"

namespace wp {

class AboveBanner : public Component {
public:
    // Fits the rectangle to the current window now.
    void Fit();

protected:
    // Runs before the first frame and every frame after it, so that a window that changes is followed at
    // once.
    void OnBeforeFirstFrame() override { Fit(); }
    void OnFrame() override { Fit(); }
};

}  // namespace wp
