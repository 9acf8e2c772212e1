// Triangle geometry made by the game's art code: positions, normals, texture coordinates, indices.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace wp {

struct Mesh {
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
    };
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;  // three per triangle
    // How many indices each of a renderer's materials covers, in material order, from the start of `indices`;
    // empty: the whole mesh takes the first material.
    std::vector<std::uint32_t> subMeshCounts;
    // Made only of solids seen from outside, their triangles counter-clockwise from outside: where one turns
    // away from the view, the solid's own front hides it.
    bool closed = false;
    // One such solid, bulging everywhere: seen from anywhere, its front faces overlap nowhere.
    bool convex = false;
};

}  // namespace wp
