// Builds the "Skin" scene, the shop, from code: the shop's controller, the title, the switch between the skin
// and background lists, the two lists' containers, the item template, the coin counter and the way back.
#pragma once

namespace wp {

class Engine;
class Scene;

class SkinScene {
public:
    static constexpr const char* kName = "Skin";

    // Registers the scene builder with the engine.
    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace wp
