#include "platform/desktop/GlRenderer.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlResources.h"
#include "platform/desktop/InterfacePass.h"
#include "platform/desktop/ScenePass.h"
#include "platform/ui/Canvas.h"

namespace wp::desktop {

struct GlRenderer::State {
    State(Log& log, std::unique_ptr<TextRasterizer> text) : gl(log, std::move(text)), scene(gl), ui(gl) {}
    GlResources gl;
    ScenePass scene;
    InterfacePass ui;
    int width = 0, height = 0;       // of the last Draw
    const Engine* engine = nullptr;  // the last one drawn
    bool drawnOnce = false;
};

GlRenderer::GlRenderer(Log& log, std::unique_ptr<TextRasterizer> text)
    : s_(std::make_unique<State>(log, std::move(text))) {}

GlRenderer::~GlRenderer() = default;

bool GlRenderer::ok() const {
    return s_->gl.ok();
}

int GlRenderer::drawCalls() const {
    return s_->gl.drawCalls();
}

int GlRenderer::quadsDrawn() const {
    return s_->gl.quadsDrawn;
}

std::vector<Canvas*> GlRenderer::CanvasesInDrawOrder(Engine& engine) {
    std::vector<Canvas*> out;
    auto visit = [&](const Scene& scene) {
        for (const auto& root : scene.roots()) {
            if (!root->activeSelf())
                continue;
            if (auto* c = root->GetComponent<Canvas>(); c && c->enabled)
                out.push_back(c);
        }
    };
    if (engine.activeScene())
        visit(*engine.activeScene());
    visit(engine.surviving());
    // Camera canvases under the overlays, each group by sorting order, ties in scene order.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        bool ao = a->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        bool bo = b->renderMode == Canvas::RenderMode::ScreenSpaceOverlay;
        return ao != bo ? bo : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void GlRenderer::Draw(Engine& engine, int width, int height) {
    State& s = *s_;
    if (s.engine != &engine)
        s.gl.SetFontFiles(engine.resources.FontFile(false).string(),
                          engine.resources.FontFile(true).string());
    s.engine = &engine;
    s.gl.SetLog(engine.log);
    s.width = width;
    s.height = height;
    glViewport(0, 0, width, height);
    glDisable(GL_CULL_FACE);
    if (!s.gl.ok()) {
        Clear();
        return;
    }
    // The first frame is walked once without drawing, so that every picture and text it shows is in the
    // atlas before any draw reads it: an upload into a texture that a queued draw reads makes the software
    // driver finish that draw first (7-18 ms of the first frame).
    const bool first = !s.drawnOnce;
    if (first) {
        s.drawnOnce = true;
        Clear();
        s.gl.BeginFrame();
        s.gl.SetDiscarding(true);
        s.scene.Draw(engine);
        s.ui.Draw(engine, width, height);
        s.gl.SetDiscarding(false);
    }
    // The first frame, its boxes too, is drawn with one program: the driver makes each program ready at its
    // first draw, and the start-up would wait for every one of them. Later frames take each shading's own.
    s.gl.SetOneProgram(first);
    s.gl.ResetCounters();
    Clear();
    s.gl.DepthCleared();
    s.gl.BeginFrame();
    float showing = 1;
    const Image* veil = s.ui.FindVeil(engine, width, height, showing);
    s.gl.SetShowing(showing);
    // The scene leaves alone what the interface paints over.
    s.gl.SetCovered(s.ui.Covered(), width, height);
    s.scene.Draw(engine);
    s.ui.Draw(engine, width, height, veil);
    s.gl.SetShowing(1);
}

void GlRenderer::Clear() {
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawBoxes(const std::vector<ServiceOverlay::Box>& boxes) {
    State& s = *s_;
    if (!s.gl.ok() || boxes.empty())
        return;
    s.gl.BeginFrame();
    s.ui.DrawBoxes(boxes, s.width, s.height);
}

Bitmap GlRenderer::ReadPixels(int width, int height) const {
    Bitmap b;
    b.width = width;
    b.height = height;
    b.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> flipped(b.rgba.size());
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(height - 1 - y) * row),
            row, b.rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * row));
    for (std::size_t i = 3; i < b.rgba.size(); i += 4)
        b.rgba[i] = 255;
    return b;
}

}  // namespace wp::desktop
