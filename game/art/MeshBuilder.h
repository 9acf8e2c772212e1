// Builds the low-poly meshes of the game's props and figures from boxes, prisms and balls, part by part (one
// part per material of the renderer that shows the mesh). The meshes are drawn opaque: a face that lies
// wholly inside another solid of the same mesh is never seen, and Build leaves it out.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Mesh.h"

namespace wp {

class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) { mesh_.name = std::move(name); }

    // An axis-aligned box; each face maps the whole texture.
    MeshBuilder& Box(Vector3 center, Vector3 size);
    // A prism of `sides` along Y between bottom and top radii (x, z), like a limb or a skirt.
    MeshBuilder& Prism(Vector3 bottomCenter, float height, Vector2 bottomRadius, Vector2 topRadius,
                       int sides = 8);
    // A low-poly ball.
    MeshBuilder& Ball(Vector3 center, Vector3 radius, int rings = 5, int segments = 8);
    // A flat rectangle in the XY plane facing -Z (towards the cameras).
    MeshBuilder& Quad(Vector3 center, Vector2 size);
    // Closes the current part: what was added since the previous part takes the next material.
    MeshBuilder& EndPart();

    std::shared_ptr<const Mesh> Build();

private:
    // The triangles (as a range of `indices`) of one box, prism or ball.
    struct Solid {
        std::size_t first, end;
    };
    void BeginSolid() { solids_.push_back({mesh_.indices.size(), mesh_.indices.size()}); }
    void EndSolid() { solids_.back().end = mesh_.indices.size(); }
    // Drops every triangle that lies inside another solid (see the file's comment).
    void DropHidden();

    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
    }
    std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv);

    Mesh mesh_;
    std::uint32_t partStart_ = 0;
    bool open_ = false;  // a flat piece was added
    std::vector<Solid> solids_;
};

}  // namespace wp
