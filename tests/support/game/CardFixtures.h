// Minimal cards, avatars and hearts built from code, for tests and as a starting point for the scene set-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Parameters.h"
#include "platform/Ref.h"
#include "platform/TempFolder.h"
#include "platform/Template.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalVibration.h"

namespace wp {

class Card;
class Engine;
class ParticleEffect;
class LifeManager;
class Player;
class SceneObject;

namespace test {

// The card: a root tagged "Card" with a box collider and the Card, a child "card" (a mesh renderer with the
// front material "CardFront" and, below it, a sprite renderer for the garment) and a child "shadow".
Template<Card> CardTemplate();

// The avatar: a root with an animator and the Player, and one group per slot ("Tops", "Bottoms", "Shoes")
// holding `garmentsPerSlot` garment objects named like "Tops0". Object 0 of each slot is worn; every garment
// has a skinned mesh renderer with the materials "Skin-Body" and "Cloth".
Template<Player> PlayerTemplate(int garmentsPerSlot = 8);

// The lives row: an object "Hearts" with a LifeManager and `count` hearts named "Heart0".., each with a
// graphic "hart" at scale 0, in the scene's order.
LifeManager& MakeLifeManager(Engine& engine, int count = 5);

// A tuning record for tests whose times are all different powers-of-two fractions, so that every sum of
// times in a timeline names one moment; pictures, textures and colours are named after their slot.
Parameters CardTestParameters();

// A headless engine in an empty scene with CardTestParameters installed, a recording vibration service and
// the union particle template registered; times are measured from a mark set by the test.
class CardStageTest : public ::testing::Test {
protected:
    CardStageTest();
    ~CardStageTest() override;

    // A dealt card of `code` (kind x 100 + id) at `position`.
    Card& MakeCard(int code, Vector3 position = {}, Vector3 scale = Vector3::One());
    // Starts the clock of a timeline at the current game time.
    void Mark() { mark_ = engine.clock.time; }
    // Advances the game to `t` seconds after the mark.
    void AdvanceTo(double t);
    // The union particle copies made so far.
    std::vector<ParticleEffect*> UnionParticles() const;

    TempFolder dir;
    headless::HeadlessHost host;
    Engine& engine;
    std::shared_ptr<LocalVibration> vibration;
    const Parameters& p;

private:
    Template<Card> cardTemplate_ = CardTemplate();
    double mark_ = 0;
};

}  // namespace test
}  // namespace wp
