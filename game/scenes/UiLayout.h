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
    // The caption of a pill-shaped button (or label ground) `pill`: a child named "label" over the pill's
    // straight middle, kept clear of its round ends, where a text fitted to the whole box would touch the
    // edge.
    static Text& PillLabel(SceneObject& pill, const std::string& words, float fontSize,
                           Color color = Color::White());
    // How far a pill's caption stays from each of its ends, layout units, for a pill `height` units tall.
    static constexpr float PillInset(float height) { return 0.4f * height; }
    // Moves `label`'s left edge to `left` units from its pill's left end (past a mark drawn there).
    static void ClearLeft(SceneObject& label, float left);
    // A centred text label on `o`.
    static Text& Label(SceneObject& o, const std::string& words, float fontSize, Color color,
                       bool bold = true);
    // The button clicks audibly when pressed, before its own handlers run.
    static Button& ClickSound(Button& button);
};

}  // namespace wp
