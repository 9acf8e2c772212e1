// What the renderer draws with: the one shader program, the atlas of pictures, the page of label texts, the
// pictures too large for the atlas, and the batch every quad and mesh part goes through.
//
// Back-end rule of this file: every GL object the renderer makes is made and deleted here or in the atlas and
// batch it owns. A picture stays on the GPU for the whole run; a text stays on its page until the page is
// full, when the page starts again. Only a picture drawn smaller than its pixels gets mipmaps. Nothing here
// reads the scene.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "platform/desktop/GlBatch.h"
#include "platform/desktop/TextRasterizer.h"
#include "platform/desktop/TextureAtlas.h"

namespace wp {
class Log;
}

namespace wp::desktop {

class GlResources {
public:
    // Which texture a draw samples, and where in it.
    struct Image {
        enum class Source { None, Atlas, Text, Lone };
        Source source = Source::None;
        int layer = 0;
        std::array<float, 4> uv{0, 0, 1, 1};  // x, y, width, height in texture coordinates
        unsigned lone = 0;                    // GL name for Source::Lone
        int width = 0, height = 0;            // pixels of a text
        explicit operator bool() const { return source != Source::None; }
    };
    // The draw states the passes use.
    static constexpr GlBatch::State kOpaque{.depthTest = true, .depthWrite = true};
    static constexpr GlBatch::State kSeeThrough{.depthTest = true, .blend = true};
    static constexpr GlBatch::State kFlat{.blend = true};

    GlResources(Log& log, std::unique_ptr<TextRasterizer> text);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // False, with the reason in the log, when the shaders do not build.
    bool ok() const { return ok_; }
    // Where troubles are told: the log of the engine being drawn.
    void SetLog(Log& log) { log_ = &log; }
    // The font files label texts are drawn with.
    void SetFontFiles(std::string regular, std::string bold) {
        if (text_)
            text_->SetFontFiles(std::move(regular), std::move(bold));
    }

    // Makes the program current; the batch sets its state again.
    void BeginFrame();
    // The view the next triangles are placed in (sends what was gathered first); `toCamera` for lit shading.
    void SetView(const Matrix4x4& viewProj, Vector3 toCamera);
    // Sends what was gathered.
    void Flush() { batch_.Flush(); }
    // The GL state was changed outside the batch (a clear's depth mask): the next draw sets it again.
    void Invalidate() { batch_.Invalidate(); }

    // The picture registered under `name`; empty when there is none or it is malformed. `drawnPixels`: the
    // size it is about to be drawn at ({0, 0}: unknown, take it as small); drawn smaller than its pixels it
    // gets its smaller levels, made once on the processor (the driver's mipmap pass stalls a software
    // renderer).
    Image PictureFor(const Resources& resources, const std::string& name, Vector2 drawnPixels);
    // The label text as white on a clear ground; empty when nothing can be drawn.
    Image TextFor(const std::string& text, int pixelSize, bool bold, int wrapWidth);

    // The unit quad (centred on the origin, facing -Z, uv (0, 0) at its top-left) carried by `model`.
    // `lit` shades by the surface's turn from the camera; `round` cuts it to a disc.
    void AddQuad(const GlBatch::State& state, const Matrix4x4& model, Color color, const Image& image,
                 bool lit, bool round = false);
    // `count` indices of `mesh` from index `first`, carried by `model`, lit; with `cull`, the triangles that
    // turn their back to the current view are left out.
    void AddMeshPart(const GlBatch::State& state, const Mesh& mesh, std::uint32_t first, std::uint32_t count,
                     const Matrix4x4& model, Color color, const Image& image, bool cull);

    // Draws sent, and pictures and mesh parts drawn, since the counters were last reset.
    int drawCalls() const { return batch_.drawCalls; }
    int quadsDrawn = 0;
    void ResetCounters() {
        batch_.drawCalls = 0;
        quadsDrawn = 0;
    }

private:
    struct LoneTexture {
        unsigned id = 0;
        std::weak_ptr<const Bitmap> source;
        bool mipmapped = false;
    };
    struct TextEntry {
        Image image;
    };
    using TextKey = std::tuple<std::string, int, bool, int>;

    unsigned Compile(unsigned kind, const char* source);
    unsigned LoneFor(const std::string& name, const std::shared_ptr<const Bitmap>& bmp, bool minified);
    void Need(const GlBatch::State& state, const Image& image);
    static float Flags(const Image& image, bool lit, bool round);

    Log* log_;
    std::unique_ptr<TextRasterizer> text_;
    bool ok_ = false;
    unsigned program_ = 0;
    int uViewProj_ = -1, uToCamera_ = -1;
    Matrix4x4 viewProj_;
    GlBatch batch_;
    TextureAtlas atlas_;
    unsigned atlasBound_ = 0;
    unsigned textPage_ = 0;
    ShelfPacker textShelves_;
    std::map<std::string, LoneTexture> lone_;
    std::map<TextKey, TextEntry> texts_;
};

}  // namespace wp::desktop
