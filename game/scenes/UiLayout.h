// Small builders the scene set-ups share for their user interface: a widget child anchored in its parent, and
// a text label on it. Sizes and positions are layout units of the 720 x 1280 canvas.
#pragma once

#include <string>

#include "platform/Math.h"

namespace wp {

class Button;
class SceneObject;
class Text;

class UiLayout {
public:
    // A child named `name` whose rectangle is anchored at `anchor` of the parent, `size` units, pivot
    // centred.
    static SceneObject& Widget(SceneObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                               Vector2 size);
    // A child that covers the whole of its parent (the window, for a canvas).
    static SceneObject& Stretched(SceneObject& parent, const std::string& name);
    // A child named "content" that covers the window above the ad banner strip: what a dialog or a result
    // screen shows stands in it, so that the banner never hides a part of it.
    static SceneObject& AboveBanner(SceneObject& parent);
    // A centred text label on `o`.
    static Text& Label(SceneObject& o, const std::string& words, float fontSize, Color color,
                       bool bold = true);
    // The button clicks audibly when pressed, before its own handlers run.
    static Button& ClickSound(Button& button);
};

}  // namespace wp
