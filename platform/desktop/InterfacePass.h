// Draws the interface over the 3D part of a frame: the UI canvases with their images, texts, buttons and
// toggles, then the flat boxes of the service overlays.
//
// Back-end rule of this file: it reads widgets and rect transforms and changes nothing in them; a widget's
// place on screen is its rect transform's screen rectangle, in pixels with y down, the same rectangle the
// host's presses are tested against.
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/desktop/GlResources.h"
#include "platform/desktop/ServiceOverlay.h"

namespace wp {
class Engine;
class SceneObject;
}  // namespace wp

namespace wp::desktop {

class InterfacePass {
public:
    explicit InterfacePass(GlResources& gl) : gl_(&gl) {}
    // Draws `engine`'s canvases, in draw order, over a `width` × `height` framebuffer.
    void Draw(Engine& engine, int width, int height);
    // Draws `boxes` in order over whatever the framebuffer holds.
    void DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes, int width, int height);

private:
    void DrawWidgets(SceneObject& o, float scale);
    void DrawRect(const Rect& r, Color c, const GlResources::Image& image);
    enum class Align { Left, Center, Right };
    // Text of `px` pixels in `box`, centred in its height, placed in its width by `align`.
    // Draws a text in its box: a paragraph wraps at the box's width, any other text stays on one line and is
    // drawn smaller when it would not fit. Returns the lines drawn (0: nothing drawn).
    int DrawText(const std::string& text, int px, bool bold, const Rect& box, Align align, Color color,
                 bool paragraph = false);

    GlResources* gl_;
    Engine* engine_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace wp::desktop
