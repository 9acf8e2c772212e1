/*
 * Builds the tuning record and the small stage that card tests run on. The constructor installs
 * the record and loads an empty scene; MakeCard then deals into that scene, AdvanceTo drives the
 * clock to moments counted from the mark, and UnionParticles reads the effects back from the
 * scene's roots.
 */
#include "tests/support/game/CardFixtures.h"

#include "game/cards/Card.h"
#include "game/flow/Status.h"
#include "game/levels/LevelGenerator.h"
#include "game/stage/Heart.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Animator.h"
#include "platform/BoxCollider.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"

namespace wp::test {

Parameters CardTestParameters() {
    Parameters p;
    p.startRandomLevelRange = 10;
    p.gettingRandomLevelLoopCount = 20;
    p.cardFrontColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    // Slot id - 1 holds the name ending in id: slot 0 is "TopsSprite1" and slot 6 is
    // "TopsSprite7".
    for (int id = 1; id <= 7; ++id) {
        p.cardTopsSprites.push_back("TopsSprite" + std::to_string(id));
        p.cardBottomsSprites.push_back("BottomsSprite" + std::to_string(id));
        p.cardShoesSprites.push_back("ShoesSprite" + std::to_string(id));
        p.topsTextures.push_back("TopsTexture" + std::to_string(id));
        p.bottomsTextures.push_back("BottomsTexture" + std::to_string(id));
        p.shoesTextures.push_back("ShoesTexture" + std::to_string(id));
    }
    p.cardFinalPosY = {1.5f, 1.0f, 0.25f};
    p.faceupRotation = {0, 0, 180};
    // Each Half field is set by hand, not computed, so changing 0.25 here means changing 0.125
    // below with it.
    p.cardFlipTime = 0.25f;
    p.cardFlipTimeHalf = 0.125f;
    p.cardUndoTime = 0.375f;
    p.cardUndoTimeHalf = 0.1875f;
    p.cardIncorrectWaitTime = 0.5f;
    p.cardIncorrectTime = 0.75f;
    p.cardMoveToUnionTime = 0.3125f;
    p.unionParticleDelayTime = 0.0625f;
    p.cardUnionTime = 0.5f;
    p.cardUnionTimeHalf = 0.25f;
    p.dressedParticleDelayTime = 0.125f;
    p.cardMoveToPlayerTime = 0.4375f;
    p.unionParticleTemplate = "UnionParticle";
    p.cardMemoryDelayTime = 0.5f;
    p.cardMemoryTime = 1.0f;
    p.heartInitTime = 0.3f;
    p.completeAnimationTime = 1.0f;
    return p;
}

// Members are set up in declaration order, so the folder exists before the host takes its path.
// The comma expression installs the record before p is bound to it.
CardStageTest::CardStageTest()
    : host({.dataDirectory = dir.path()}),
      engine(host.engine()),
      vibration(std::make_shared<LocalVibration>(&engine.clock)),
      p((Parameters::Set(CardTestParameters()), Parameters::Entity())) {
    engine.services.vibration = vibration;
    engine.resources.RegisterParticleTemplate(
        "UnionParticle", Template<ParticleEffect>("UnionParticle", [](SceneObject& root) -> ParticleEffect& {
            return root.AddComponent<ParticleEffect>();
        }));
    engine.scenes.Register("Stage", [](Scene&) {});
    engine.LoadSceneNow("Stage");
}

Card& CardStageTest::MakeCard(int code, Vector3 position, Vector3 scale) {
    Card& card = engine.Instantiate(cardTemplate_, position, Quaternion::Identity());
    card.Init(scale, LevelGenerator::GetClothesType(code), LevelGenerator::GetId(code));
    return card;
}

void CardStageTest::AdvanceTo(double t) {
    // Counted from the mark, not from the last call: with the mark at 2, t at 0.75 and the clock
    // at 2.5, only 0.25 is left. A moment already passed advances nothing.
    const double rest = mark_ + t - engine.clock.time;
    if (rest > 0)
        host.Advance(rest);
}

// Finds copies by the name given to the template in the constructor; destroyed ones are left out.
std::vector<ParticleEffect*> CardStageTest::UnionParticles() const {
    std::vector<ParticleEffect*> out;
    for (const auto& root : engine.activeScene()->roots())
        if (root->name() == "UnionParticle" && !root->destroyed())
            if (auto* effect = root->GetComponent<ParticleEffect>())
                out.push_back(effect);
    return out;
}

}  // namespace wp::test
