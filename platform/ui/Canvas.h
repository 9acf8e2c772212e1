// The root of a piece of user interface: draws over the screen, or in front of a camera.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Screen.h"

namespace wp {

class Canvas final : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // the render camera of a ScreenSpaceCamera canvas
    int sortingOrder = 0;
    // Layout units; at the phone's size the canvas scales them to the window as Screen::ScaleFor says.
    Vector2 referenceResolution{Screen::kReferenceWidth, Screen::kReferenceHeight};
    // > 0: screen pixels per layout unit, set by a layout that sizes this canvas for the window itself (the
    // controls of a window too small for them at the phone's proportions); 0: as above.
    float fixedScale = 0;

    // Screen pixels per layout unit.
    float scaleFactor() const;
};

}  // namespace wp
