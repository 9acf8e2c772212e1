// Draws one engine's scene with OpenGL 3.3: every active camera in ascending depth with the meshes, sprites
// and particle bursts of the layers it sees, then the UI canvases with their images, texts, buttons and
// toggles.
//
// Back-end rule of this file: it reads the engine's generic data only (renderers, materials, images and
// meshes from Resources, widgets) and changes nothing in the scene; it needs a current GL 3.3 context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Resources.h"
#include "platform/desktop/ServiceOverlay.h"

namespace wp {
class Canvas;
class Engine;
class Log;
}  // namespace wp

namespace wp::desktop {

class GlRenderer {
public:
    explicit GlRenderer(Log& log);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False, with the reason in the log, when the shaders do not build.
    bool ok() const;
    // Draws the current frame of `engine` into the bound framebuffer of `width` × `height` pixels.
    void Draw(Engine& engine, int width, int height);
    // Draws flat boxes with centred texts over the last Draw's frame, in order (the service overlays).
    void DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes);
    // The pixels of the bound framebuffer, rows from the top.
    Bitmap ReadPixels(int width, int height) const;
    // Draw calls issued by the last Draw.
    int drawCalls() const;

    // The root canvases of the engine's scenes in the order they are drawn (the last is on top).
    static std::vector<Canvas*> CanvasesInDrawOrder(Engine& engine);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace wp::desktop
