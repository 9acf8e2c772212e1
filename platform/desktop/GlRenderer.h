// Draws one engine's frame with OpenGL 3.3 core or OpenGL ES 3.0: the scene pass (cameras, meshes, sprites,
// particle bursts), then the interface pass (canvases and their widgets), with the GL objects both use kept
// in one set of resources.
//
// Back-end rule of this file: it reads the engine's generic data only and changes nothing in the scene; it
// needs a current context, made by the host, and draws with what both GL dialects have.
#pragma once

#include <memory>
#include <vector>

#include "platform/Resources.h"
#include "platform/desktop/ServiceOverlay.h"
#include "platform/desktop/TextRasterizer.h"

namespace wp {
class Canvas;
class Engine;
class Log;
}  // namespace wp

namespace wp::desktop {

class GlRenderer {
public:
    // `text` turns label texts into pictures; null: texts are not drawn.
    GlRenderer(Log& log, std::unique_ptr<TextRasterizer> text);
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
    // Draw calls issued by the last Draw and DrawBoxes.
    int drawCalls() const;
    // Pictures, quads and mesh parts the last Draw and DrawBoxes put on screen, however they were batched.
    int quadsDrawn() const;

    // The root canvases of the engine's scenes in the order they are drawn (the last is on top).
    static std::vector<Canvas*> CanvasesInDrawOrder(Engine& engine);

private:
    // The whole back buffer black, the depth far.
    static void Clear();
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace wp::desktop
