// The one way the renderer draws: triangles gathered into one vertex stream, sent in one draw for as long as
// the draw state stays the same.
//
// Back-end rule of this file: callers give vertices already placed in the space of the current view (world
// space for a camera, clip space for the interface), already shaded, and say which state they need; a change
// of state, of view or of the lone texture flushes what was gathered. The program a draw runs is the
// cheapest one for what was gathered: no texture sampled when nothing in it shows one. Nothing here knows
// what the triangles show.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace wp::desktop {

class GlBatch {
public:
    // One corner: position, texture coordinates (in the texture it samples), colour, the atlas layer, and the
    // normal lit pixels are shaded by (a corner shaded already faces the camera).
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
        float layer;
        float normal[3];
    };
    struct State {
        bool depthTest = false;
        bool depthWrite = false;
        bool blend = false;
        unsigned lone = 0;  // the texture outside the atlas that this draw samples, 0: none
        friend bool operator==(const State&, const State&) = default;
    };
    // What a draw's pixels do: take the corners' colour; times a texel of the atlas; the same dropping the
    // nearly clear texels (depth-writing draws, so that they leave no depth where nothing shows); times a
    // texel of the lone texture, dropping the nearly clear ones. `lit`: then shaded by their normal.
    enum class Shading { Plain, Atlas, AtlasCutOut, Lone };
    static constexpr int kShadings = 4;

    // `use` makes the program for a shading current with the view's uniforms, just before a draw.
    explicit GlBatch(std::function<void(Shading, bool lit)> use);
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    // The state the next triangles are drawn with; a different one sends what was gathered first.
    void Need(const State& state);
    const State& state() const { return state_; }
    // Room for `vertices` more corners; the index of the first, for the caller's indices.
    std::uint32_t Reserve(std::size_t vertices);
    std::vector<Vertex>& vertices() { return vertices_; }
    std::vector<std::uint32_t>& indices() { return indices_; }
    // What was gathered since the last draw samples the atlas.
    void MarkTextured() { textured_ = true; }
    bool textured() const { return textured_; }
    // Something gathered since the last draw shows a picture smaller than its pixels: the draw reads the
    // atlas's smaller levels (else only its full-size one, which is cheaper).
    void MarkMinified() { minified_ = true; }
    bool minified() const { return minified_; }
    // What was gathered is to be read at the atlas's full size: a minified quad goes into the next draw.
    void KeepFullSize() { keepFullSize_ = true; }
    bool keepsFullSize() const { return keepFullSize_; }
    // What was gathered is to be drawn without a texture: a quad that samples one goes into the next draw.
    void KeepPlain() { keepPlain_ = true; }
    bool keepsPlain() const { return keepPlain_; }
    // What was gathered since the last draw has corners to be shaded per pixel.
    void MarkLit() { lit_ = true; }
    // Sends what was gathered as one draw (nothing when there is nothing).
    void Flush();
    // Someone else touched the GL state: the next Need sets it again.
    void Invalidate() { applied_ = false; }
    // Draws sent since the counter was last reset.
    int drawCalls = 0;
    // While set, Flush drops what was gathered instead of drawing it: a frame walked only for what it uses.
    bool discard = false;
    // While set, every draw but a lone texture's takes the atlas's cut-out program, lit, which draws every
    // shading's corners alike: a software driver makes each program ready at its first draw (a few ms
    // each), so a frame drawn so waits for one of them instead of one per shading.
    bool oneProgram = false;
    // A draw has written depth since this was last cleared (by whoever cleared the depth buffer).
    bool depthWritten = false;

private:
    void Apply(const State& state);

    std::function<void(Shading, bool)> use_;
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    State state_;
    bool applied_ = false;
    bool textured_ = false;
    bool lit_ = false;
    bool keepPlain_ = false;
    bool minified_ = false;
    bool keepFullSize_ = false;
    unsigned samplers_[2] = {0, 0};  // the atlas read at its full size only; and with its smaller levels
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace wp::desktop
