// Builds the "Game" scene from code: cameras, the card table's controller, templates of cards, avatar,
// finger, result screens and effects, the hearts, the friend and the door.
#pragma once

namespace wp {

class Engine;
class Scene;

class GameScene {
public:
    static constexpr const char* kName = "Game";

    // Registers the scene builders and the named templates (particle effects) with the engine.
    static void Register(Engine& engine);
    static void Build(Scene& scene);
};

}  // namespace wp
