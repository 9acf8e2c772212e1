// The one way the renderer draws: triangles gathered into one vertex stream, sent in one draw for as long as
// the draw state stays the same.
//
// Back-end rule of this file: callers give vertices already placed in the space of the current view (world
// space for a camera, clip space for the interface) and say which state they need; a change of state, of
// view or of the lone texture flushes what was gathered. Nothing here knows what the triangles show.
#pragma once

#include <cstdint>
#include <vector>

namespace wp::desktop {

class GlBatch {
public:
    // One corner: position, normal, texture coordinates (in the texture it samples), coordinates across its
    // own quad (for round cut-outs), colour, then the atlas layer and the shading flags of GlResources.
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
        float local[2];
        float color[4];
        float layer;
        float flags;
    };
    struct State {
        bool depthTest = false;
        bool depthWrite = false;
        bool blend = false;
        unsigned lone = 0;  // the texture outside the atlas that this draw samples, 0: none
        friend bool operator==(const State&, const State&) = default;
    };

    GlBatch();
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
    // Sends what was gathered as one draw (nothing when there is nothing).
    void Flush();
    // Someone else touched the GL state: the next Need sets it again.
    void Invalidate() { applied_ = false; }
    // Draws sent since the counter was last reset.
    int drawCalls = 0;

private:
    void Apply(const State& state);

    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
    State state_;
    bool applied_ = false;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace wp::desktop
