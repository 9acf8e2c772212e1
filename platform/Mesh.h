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
};

}  // namespace wp
