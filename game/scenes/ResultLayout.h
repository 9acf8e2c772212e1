// Arranges a result screen for the window: on a tall one the title and the buttons keep the places the screen
// was drawn with; on a short one (a phone on its side, a desktop window) they stand one under the other from
// the top, so that none covers another.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ui/RectTransform.h"

namespace wp {

class ResultLayout : public Component {
public:
    // Set by the screen's template. The title slides within `titleSlot`, which the layout moves; the parts
    // stand below it in order.
    Ref<RectTransform> content;
    Ref<RectTransform> titleSlot;
    float titleHeight = 150;  // layout units
    std::vector<Ref<RectTransform>> parts;

    // Places everything for the current window now.
    void Arrange();

protected:
    // Runs before the first frame and every frame after it: the window may change while the screen shows.
    void OnBeforeFirstFrame() override { Arrange(); }
    void OnFrame() override { Arrange(); }

private:
    struct Place {
        Vector2 anchor;
        Vector2 position;
    };
    std::vector<Place> drawn_;  // the parts' places as the template drew them
};

}  // namespace wp
