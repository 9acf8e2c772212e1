// Draws the interface over the 3D part of a frame: the UI canvases with their images, texts, buttons and
// toggles, then the flat boxes of the service overlays.
//
// Back-end rule of this file: it reads widgets and rect transforms and changes nothing in them; a widget's
// place on screen is its rect transform's screen rectangle, in pixels with y down, the same rectangle the
// host's presses are tested against, turned about its pivot as the widget and the widgets above it are
// turned (seen straight on: a turn about the z axis turns it in the screen's plane, one about x or y
// foreshortens it).
#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/desktop/GlResources.h"
#include "platform/desktop/ServiceOverlay.h"

namespace wp {
class Engine;
class Image;
class RectTransform;
class SceneObject;
}  // namespace wp

namespace wp::desktop {

class InterfacePass {
public:
    explicit InterfacePass(GlResources& gl) : gl_(&gl) {}
    // The last see-through black quad over the whole `width` × `height` framebuffer among `engine`'s
    // canvases (a dialog's veil), and how much of what lies under it shows through; null: none. What is drawn
    // before it can be darkened as it is drawn instead, so that the veil costs no pass of its own.
    const Image* FindVeil(Engine& engine, int width, int height, float& showing);
    // The screen rectangles that the opaque parts of large pictures cover, as the last FindVeil found them.
    std::vector<Rect> Covered() const;
    // Draws `engine`'s canvases, in draw order, over a `width` × `height` framebuffer; `veil` (from
    // FindVeil) is not drawn: what was drawn before it came out darkened, and what follows comes out as it
    // is.
    void Draw(Engine& engine, int width, int height, const Image* veil = nullptr);
    // Draws `boxes` in order over whatever the framebuffer holds.
    void DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes, int width, int height);

private:
    // Where a widget's unturned screen points (pixels, y down) are drawn: `at` = `origin` + the 2 × 2
    // matrix `m` (row-major) times the point.
    struct Turn {
        float m[4] = {1, 0, 0, 1};
        Vector2 origin{};
        bool turned = false;
        Vector2 operator()(Vector2 p) const {
            return {origin.x + m[0] * p.x + m[1] * p.y, origin.y + m[2] * p.x + m[3] * p.y};
        }
        // Where a drawn point came from: the inverse map (a turn that squashes a widget flat has none and
        // leaves the point where it is).
        Vector2 Back(Vector2 p) const;
        // `outer` after `inner`, for a widget `inner` turns inside a parent `outer` turns.
        static Turn After(const Turn& outer, const Turn& inner);
        // The turn of the widget `rt` drawn at `r`, about its pivot.
        static Turn Of(const RectTransform& rt, const Rect& r);
    };
    void DrawWidgets(SceneObject& o, float scale, const Turn& parent);
    void FindVeilIn(SceneObject& o, const Turn& parent);
    void DrawRect(const Rect& r, Color c, const GlResources::Image& image);
    // DrawRect for the picture `sprite` (none: the plain colour) of the widget `seq`th in the walk. A large
    // see-through one leaves out the largest opaque part of a later widget's image that lies over it (found
    // by FindVeil this frame); drawn at its size or larger, it also leaves out what lies outside its fan
    // (TextureAtlas::Fan), where it shows nothing, or draws its core of one colour as a fill.
    void DrawImage(const Rect& r, Color c, const std::string& sprite, int seq);
    void AddRect(const Rect& r, Color c, const GlResources::Image& image, const GlBatch::State& state,
                 bool large);
    using Align = TextRasterizer::Align;
    // Text of `px` pixels in `box`, centred in its height, placed in its width by `align` (each line of a
    // paragraph by itself). Draws a text in its box: a paragraph wraps at the box's width, any other text
    // stays on one line and is drawn smaller when it would not fit. Returns the lines drawn (0: nothing
    // drawn); `drawnPx`, when given, the size drawn at.
    int DrawText(const std::string& text, int px, bool bold, const Rect& box, Align align, Color color,
                 bool paragraph = false, int* drawnPx = nullptr);

    GlResources* gl_;
    Engine* engine_ = nullptr;
    int width_ = 0, height_ = 0;
    const Image* veil_ = nullptr;
    float showing_ = 1;
    // Screen rectangles that the image of the widget `seq`th in the walk covers with opaque pixels.
    struct Cover {
        int seq;
        Rect rect;
    };
    std::vector<Cover> covers_;
    bool coversFound_ = false;  // by FindVeil, for the Draw that follows it
    int seq_ = 0;
    Turn turn_;  // of the widget being drawn
};

}  // namespace wp::desktop
