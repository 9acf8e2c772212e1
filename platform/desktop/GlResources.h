// What the renderer draws with: the shader programs (one per kind of pixel, each made the first time a draw
// needs it), the atlas of pictures and label texts, the pictures too large for it, and the batch every quad
// and mesh part goes through.
//
// Back-end rule of this file: every GL object the renderer makes is made and deleted here or in the atlas and
// batch it owns. A picture stays on the GPU for the whole run; a text stays in the atlas until its layers
// are full, when texts start again. Only a picture drawn smaller than its pixels gets mipmaps. Flat lit
// triangles are shaded on the processor, so that most pixels run at most one texture read and a multiply;
// only curved surfaces are shaded per pixel. Nothing here reads the scene.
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
#include "platform/ui/RectTransform.h"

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
        std::array<float, 4> uv{0, 0, 1, 1};    // x, y, width, height in texture coordinates
        unsigned lone = 0;                      // GL name for Source::Lone
        int width = 0, height = 0;              // pixels of a text or an atlas picture
        bool opaque = false;                    // every pixel of it is
        bool minified = false;                  // drawn smaller than its pixels
        std::array<float, 4> core{0, 0, 0, 0};  // a part that reads opaque (TextureAtlas::Place::core)
        explicit operator bool() const { return source != Source::None; }
    };
    // The draw states the passes use.
    static constexpr GlBatch::State kOpaque{.depthTest = true, .depthWrite = true};
    static constexpr GlBatch::State kSeeThrough{.depthTest = true, .blend = true};
    static constexpr GlBatch::State kFlat{.blend = true};
    // The interface's opaque quads: nothing to blend with what lies under them.
    static constexpr GlBatch::State kFlatOpaque{};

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

    // Binds the atlas; the batch sets its state and program again.
    void BeginFrame();
    // The view the next triangles are placed in (sends what was gathered first); `toCamera` (unit length)
    // for lit shading.
    void SetView(const Matrix4x4& viewProj, Vector3 toCamera);
    // Sends what was gathered.
    void Flush() { batch_.Flush(); }
    // While on, nothing is drawn; the pictures and texts asked for are still placed in the atlas.
    void SetDiscarding(bool on) {
        batch_.Flush();
        batch_.discard = on;
    }
    // While on, every draw takes one program (GlBatch::oneProgram).
    void SetOneProgram(bool on) {
        batch_.Flush();
        batch_.oneProgram = on;
    }
    // The GL state was changed outside the batch (a clear's depth mask): the next draw sets it again.
    void Invalidate() { batch_.Invalidate(); }

    // The picture registered under `name`; empty when there is none or it is malformed. `drawnPixels`: the
    // size it is about to be drawn at ({0, 0}: unknown, take it as small); drawn smaller than its pixels it
    // gets its smaller levels, made once on the processor (the driver's mipmap pass stalls a software
    // renderer).
    Image PictureFor(const Resources& resources, const std::string& name, Vector2 drawnPixels);
    // TextureAtlas::FanOf the picture registered under `name`, once PictureFor has placed it in the atlas;
    // null otherwise or when that is empty.
    const std::vector<TextureAtlas::FanCorner>* FanOf(const Resources& resources, const std::string& name);
    // Whether the core of the picture registered under `name` (placed by PictureFor) reads one colour at full
    // size, and that colour.
    bool PlainCoreOf(const Resources& resources, const std::string& name, Color& colour);
    // The label text as white on a clear ground; empty when nothing can be drawn. `wrapWidth` > 0 wraps it
    // at that width, each line placed by `align`.
    Image TextFor(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                  TextRasterizer::Align align = TextRasterizer::Align::Left);
    // A white disc on a clear ground, its edge softened over a twelfth of its width: a quad showing it is cut
    // round.
    Image Disc();

    // The unit quad (centred on the origin, facing -Z, uv (0, 0) at its top-left) carried by `model`, in
    // `color` times `image` (no image: the colour alone). `large`: it covers much of the screen, worth a draw
    // of its own when that lets its pixels skip the texture.
    void AddQuad(const GlBatch::State& state, const Matrix4x4& model, Color color, const Image& image,
                 bool large = false);
    // The convex polygon of `count` `corners` in the current view's plane (z 0), `uv` at each across `image`
    // as AddQuad's are, in `color` times `image`; counted by the caller.
    void AddPolygon(const GlBatch::State& state, const Vector2* corners, const Vector2* uv, int count,
                    Color color, const Image& image, bool large);
    // Fills the whole framebuffer with `color`, after what was gathered: cheaper than a quad over it.
    void Fill(Color color);
    // Fills the whole pixels `x`, `y` (from the top-left), `width` × `height` of a framebuffer
    // `framebufferHeight` pixels high with `color` in the same way.
    void FillBox(int x, int y, int width, int height, int framebufferHeight, Color color);
    // How much of their colour the quads, parts, fills and clears from now on show (1: all; less: as under a
    // black veil that lets this much through, which then needs no pass of its own).
    void SetShowing(float showing) { showing_ = showing; }
    // `color` as it shows now.
    Color Shown(Color color) const {
        return {color.r * showing_, color.g * showing_, color.b * showing_, color.a};
    }
    // `count` indices of `mesh` from index `first`, carried by `model`, lit: a surface takes the colour
    // exactly where it faces the camera and darkens as it turns away or down; with `cull`, the triangles that
    // turn their back to the current view are left out.
    void AddMeshPart(const GlBatch::State& state, const Mesh& mesh, std::uint32_t first, std::uint32_t count,
                     const Matrix4x4& model, Color color, const Image& image, bool cull);

    // Whether the front of `mesh` (a convex solid) carried by `model` covers the whole view in one lit
    // colour, and that colour as it shows: then a clear draws it exactly.
    bool FillsView(const Mesh& mesh, const Matrix4x4& model, Color color, Color& shown) const;
    // Makes what is drawn next lie in front of everything drawn so far, as a clear of the depth buffer would
    // (only where a draw has written it since the last clear: a clear of a clean buffer still costs the
    // software driver a pass over it). The first time after a clear it moves the depth range to a nearer
    // slice instead of clearing: a clear is a pass over every tile of the window, and the covers' guard
    // stays in place.
    void ClearDepth();
    // The depth buffer was cleared by a clear of its own.
    void DepthCleared();
    // The screen rectangles (pixels, y down, of a `width` × `height` framebuffer) that opaque pictures drawn
    // later in this frame cover wholly, whatever lies under them.
    void SetCovered(const std::vector<Rect>& covered, int width, int height);
    // Sets the depth nearest in the whole pixels of the covered rectangles (once after each clear of the
    // depth buffer), so that depth-tested draws there fail the test before they are shaded: what they would
    // have drawn is painted over anyway.
    void GuardCovered();
    // Whether the quads gathered now are blended with what lies under them.
    bool blending() const { return batch_.state().blend; }
    // Draws sent, and pictures and mesh parts drawn, since the counters were last reset.
    int drawCalls() const { return batch_.drawCalls; }
    int quadsDrawn = 0;
    void ResetCounters() {
        batch_.drawCalls = 0;
        quadsDrawn = 0;
    }

private:
    // Whether a triangle (corners in normalised device coordinates) lies, with a pixel to spare, inside one
    // of the covered rectangles.
    bool UnderCover(const float x[3], const float y[3]) const;
    struct LoneTexture {
        unsigned id = 0;
        std::weak_ptr<const Bitmap> source;
        bool mipmapped = false;
    };
    struct TextEntry {
        Image image;
        unsigned lone = 0;  // a text too large for a layer has a texture of its own
    };
    using TextKey = std::tuple<std::string, int, bool, int, TextRasterizer::Align>;
    struct Program {
        unsigned id = 0;
        int uViewProj = -1, uToCamera = -1;
        unsigned view = 0;  // the view its uniform holds
        bool failed = false;
    };

    unsigned Compile(unsigned kind, const char* define, const char* source);
    Program& ProgramOf(GlBatch::Shading shading, bool lit);
    bool Build(GlBatch::Shading shading, bool lit);
    void Use(GlBatch::Shading shading, bool lit);
    // How much of a lit surface's colour shows where its unit normal is `n`.
    float Light(Vector3 n) const;
    unsigned LoneFor(const std::string& name, const std::shared_ptr<const Bitmap>& bmp, bool minified);
    void BindAtlas();
    void ForgetTexts();
    void Need(const GlBatch::State& state, const Image& image, bool large);
    Image AtlasImage(const TextureAtlas::Place& place) const;
    void Push(const Vector3& p, Vector2 uv, const Image& image, Color color, const Vector3* normal);

    Log* log_;
    std::unique_ptr<TextRasterizer> text_;
    bool ok_ = false;
    unsigned vertexShader_ = 0;
    std::array<Program, 2 * GlBatch::kShadings> programs_;
    Matrix4x4 viewProj_;
    Vector3 toCamera_{0, 0, -1};
    float showing_ = 1;
    unsigned view_ = 1;
    GlBatch batch_;
    TextureAtlas atlas_;
    unsigned atlasBound_ = 0;
    std::shared_ptr<const Bitmap> whitePicture_, disc_;
    TextureAtlas::Place white_;  // where the white picture lies
    std::map<std::string, LoneTexture> lone_;
    std::map<TextKey, TextEntry> texts_;
    std::vector<std::array<int, 4>> covered_;  // x, y from the bottom, width, height: whole pixels
    bool guarded_ = false;                     // the depth holds them nearest
    bool nearSlice_ = false;                   // drawing into the near slice of the depth range
    bool depthRangeSet_ = false;
    int coveredWidth_ = 0, coveredHeight_ = 0;  // the framebuffer they lie in
};

}  // namespace wp::desktop
