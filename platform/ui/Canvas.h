// The root of a piece of user interface: draws over the screen, or in front of a camera.
#pragma once

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;  // the render camera of a ScreenSpaceCamera canvas
    int sortingOrder = 0;
    // Layout units; the canvas scales them to the screen keeping the width.
    Vector2 referenceResolution{720, 1280};

    // Screen pixels per layout unit.
    float scaleFactor() const;
};

}  // namespace wp
