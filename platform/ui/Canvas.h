// The root of a piece of user interface: draws over the screen, or in front of a camera.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Screen.h"

namespace wp {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // the render camera of a ScreenSpaceCamera canvas
    int sortingOrder = 0;
    // Layout units; at the phone's size the canvas scales them to the window as Screen::ScaleFor says.
    Vector2 referenceResolution{Screen::kReferenceWidth, Screen::kReferenceHeight};

    // Screen pixels per layout unit.
    float scaleFactor() const;
};

}  // namespace wp
