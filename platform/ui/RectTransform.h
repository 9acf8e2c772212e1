// A widget's rectangle, anchored in its parent's rectangle (or the canvas), in layout units.
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

namespace wp {

class Canvas;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // screen pixels, origin top-left
    bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};  // (0, 0) is the parent's bottom-left corner
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{};  // pivot's offset from the anchor point, y upwards
    Vector2 sizeDelta{100, 100};

    // The canvas this widget belongs to, or null.
    Canvas* canvas() const;
    // Where the rectangle lies on screen, with the transform's scale applied about the pivot.
    Rect ScreenRect() const;
};

}  // namespace wp
