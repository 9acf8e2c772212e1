// A stage for the card, matching and avatar tests: the scene's own card template on an empty scene, a tuning
// record whose times name every moment of a timeline.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/Parameters.h"
#include "game/scenes/GameScene.h"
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

// A tuning record for tests whose times are all different powers-of-two fractions, so that every sum of
// times in a timeline names one moment; pictures, textures and colours are named after their slot.
Parameters CardTestParameters();

// A headless engine in an empty scene with CardTestParameters installed, a recording vibration service and
// the union particle template registered; times are measured from a mark set by the test.
class CardStageTest : public ::testing::Test {
protected:
    CardStageTest();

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
    Template<Card> cardTemplate_ = GameScene::CardTemplate(engine.resources);
    double mark_ = 0;
};

}  // namespace test
}  // namespace wp
