// Renderers as data: which mesh or picture an object shows, with which materials. The back end draws them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Material.h"

namespace wp {

struct Mesh;

class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;

    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get(); }
    // Replaces the shared material at `index` with a copy of it that belongs to the caller, and returns it,
    // so that recolouring it recolours this renderer only. Null when there is no such material.
    std::shared_ptr<Material> InstallPrivateMaterial(std::size_t index = 0);
    // The same for every material of the renderer, in order.
    std::vector<std::shared_ptr<Material>> InstallPrivateMaterials();
};

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;
};

// A rigged mesh; the back end draws its parts rigidly.
class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<const Mesh> mesh;
};

// A flat picture facing along the object's forward axis.
class SpriteRenderer : public Component {
public:
    std::string sprite;  // name of an image in Resources; empty: draws nothing
    Color color = Color::White();
    Vector2 size{1, 1};  // world units
    int sortingOrder = 0;
};

}  // namespace wp
