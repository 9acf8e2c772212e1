// Builds the "Game" scene from code: cameras, the card table's controller, templates of cards, avatar,
// finger, result screens and effects, the hearts, the friend and the door.
#pragma once

#include "platform/Template.h"

namespace wp {

class Card;
class Engine;
class LifeManager;
class Player;
class Resources;
class Scene;
class SceneObject;

class GameScene {
public:
    static constexpr const char* kName = "Game";

    // Registers the scene builders and the named templates (particle effects) with the engine.
    static void Register(Engine& engine);
    static void Build(Scene& scene);

    // The card and the avatar as the scene deals and dresses them, drawn with the meshes `art` holds (none in
    // a headless run); `art` must outlive the templates. Tests build their cards and avatars from these.
    static Template<Card> CardTemplate(const Resources& art);
    static Template<Player> PlayerTemplate(const Resources& art);
    // Makes `row` the lives row: its LifeManager and one heart per life ("Heart0".., each with its graphic
    // "hart", shrunk to nothing until the level starts).
    static LifeManager& BuildLives(SceneObject& row);
};

}  // namespace wp
