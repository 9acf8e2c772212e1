// The GL objects the renderer draws with: the one shader program, the unit quad, the meshes, the pictures and
// the label texts, each uploaded on first use.
//
// Back-end rule of this file: every GL object the renderer makes is made and deleted here. A picture stays
// on the GPU for the whole run, re-uploaded only when its name is given another bitmap; a mesh stays while
// its source lives; a text stays while it is drawn. Only a picture drawn smaller than its pixels gets
// mipmaps. Nothing here reads the scene.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Matrix4x4.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "platform/desktop/TextRasterizer.h"

namespace wp {
class Log;
}

namespace wp::desktop {

class GlResources {
public:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ebo = 0;
        std::vector<std::uint32_t> parts;  // index counts per material
        std::weak_ptr<const Mesh> source;
    };
    struct TextTexture {
        unsigned id = 0;  // GL texture name
        int width = 0;    // pixels
        int height = 0;
    };

    GlResources(Log& log, std::unique_ptr<TextRasterizer> text);
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    // False, with the reason in the log, when the shaders do not build.
    bool ok() const { return ok_; }
    // Where troubles are told: the log of the engine being drawn.
    void SetLog(Log& log) { log_ = &log; }

    // Makes the program current, with texture unit 0 active.
    void BeginFrame();
    // Sets the program's inputs for the next draw. `texture` 0 draws the colour alone; `lit` shades by the
    // surface's turn from the camera (`SetToCamera`); `round` cuts the quad to a disc; `uvRect` (x, y, width,
    // height) is the part of the texture the mesh's uv range maps to.
    void Use(const Matrix4x4& mvp, const Matrix4x4& model, Color color, unsigned texture, bool lit,
             bool round = false, std::array<float, 4> uvRect = {0, 0, 1, 1});
    // The direction from the surfaces to the camera, for lit draws.
    void SetToCamera(Vector3 toCamera);
    // One draw of the unit quad (centred on the origin, facing -Z, uv (0, 0) at its top-left).
    void DrawQuad();
    // One draw of `count` indices of `mesh` from index `first`.
    void DrawMeshPart(const GpuMesh& mesh, std::uint32_t first, std::uint32_t count);
    // Draws issued, and pictures and mesh parts drawn, since the counters were last reset.
    int drawCalls = 0;
    int quadsDrawn = 0;

    // The mesh on the GPU, uploaded on first use.
    const GpuMesh& MeshFor(const std::shared_ptr<const Mesh>& mesh);
    // The picture registered under `name` in `resources`; 0 when there is none or it is malformed.
    // `drawnPixels`: the size it is about to be drawn at on screen ({0, 0}: unknown, take it as small). Drawn
    // smaller than its pixels, it needs its smaller levels; they are made then, once, on the processor (the
    // driver's own mipmap pass stalls a software renderer).
    unsigned TextureFor(const Resources& resources, const std::string& name, Vector2 drawnPixels);
    // The font files label texts are drawn with.
    void SetFontFiles(std::string regular, std::string bold) {
        if (text_)
            text_->SetFontFiles(std::move(regular), std::move(bold));
    }
    // The label text as a texture, white on a clear ground; null when nothing can be drawn.
    const TextTexture* TextFor(const std::string& text, int pixelSize, bool bold, int wrapWidth);

    // Ends a frame: drops the meshes whose source is gone and the texts not asked for during it.
    void EndFrame();

private:
    struct GpuTexture {
        unsigned id = 0;
        std::weak_ptr<const Bitmap> source;
        bool mipmapped = false;
    };
    struct TextEntry {
        TextTexture texture;
        bool used = false;
    };
    using TextKey = std::tuple<std::string, int, bool, int>;

    unsigned Compile(unsigned kind, const char* source);
    GpuMesh Upload(const Mesh& mesh);
    static void Release(GpuMesh& g);

    Log* log_;
    std::unique_ptr<TextRasterizer> text_;
    bool ok_ = false;
    unsigned program_ = 0;
    int uMvp_ = -1, uModel_ = -1, uColor_ = -1, uUseTexture_ = -1, uLit_ = -1, uToCamera_ = -1, uRound_ = -1,
        uUvRect_ = -1;
    GpuMesh quad_;
    unsigned white_ = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::map<std::string, GpuTexture> textures_;
    std::map<TextKey, TextEntry> texts_;
};

}  // namespace wp::desktop
