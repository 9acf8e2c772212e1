/*
 * Checks the avatar on the test stage with a real row of hearts: dressing, crying, running away
 * and resetting. State such as the worn slots and the heart count changes at the call, while
 * garments, animator triggers and movement follow after delays. The tests therefore read the state
 * first, then move the clock to the moment of each visible effect.
 */
#include <gtest/gtest.h>

#include "game/scenes/GameScene.h"
#include "game/stage/LifeManager.h"
#include "game/stage/Player.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/Renderers.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

using ClothesType = CardManager::ClothesType;

class PlayerTest : public test::CardStageTest {
protected:
    // The hearts are built before the player because Init() hands them over. Mark() comes last, so
    // the times given to AdvanceTo() count from the end of this set-up.
    PlayerTest()
        : lives(GameScene::BuildLives(engine.CreateObject("Hearts"))),
          player(engine.Instantiate(GameScene::PlayerTemplate(engine.resources), {-1, 1.04f, 1.5f},
                                    Quaternion::Euler(0, 180, 0))) {
        player.Init(lives);
        host.Advance(1);  // the hearts have appeared
        Mark();
    }
    Animator& animator() { return *player.GetComponent<Animator>(); }
    // Index 0 is what the avatar wears in a slot at the start; it is hidden once another garment
    // shows.
    SceneObject& Garment(std::vector<Ref<SceneObject>>& slot, int id) {
        return *slot[static_cast<std::size_t>(id)];
    }

    LifeManager& lives;
    Player& player;
};

TEST_F(PlayerTest, DressedAtTheTapAndTheGarmentShowsWhenTheCardArrives) {
    player.PutOn(ClothesType::Tops, 3);
    player.PutOn(ClothesType::Bottoms, 2);
    EXPECT_FALSE(player.CheckComplete());
    player.PutOn(ClothesType::Shoes, 7);
    EXPECT_TRUE(player.dressedTops && player.dressedBottoms && player.dressedShoes);
    EXPECT_TRUE(player.CheckComplete()) << "complete at the tap, before anything shows";

    // Just before the delay ends, the starting garment must still be on and no trigger may have
    // fired.
    AdvanceTo(player.wearDelayTime - 0.01);
    EXPECT_TRUE(Garment(player.tops, 0).activeSelf());
    EXPECT_FALSE(Garment(player.tops, 3).activeSelf());
    EXPECT_EQ(animator().triggerCount(), 0u);
    AdvanceTo(player.wearDelayTime);
    EXPECT_FLOAT_EQ(player.wearDelayTime,
                    p.cardFlipTime + p.cardMoveToUnionTime + p.cardUnionTime + p.cardMoveToPlayerTime);
    for (auto [slot, id] :
         {std::pair{&player.tops, 3}, std::pair{&player.bottoms, 2}, std::pair{&player.shoes, 7}}) {
        EXPECT_FALSE(Garment(*slot, 0).activeSelf()) << id;
        EXPECT_TRUE(Garment(*slot, id).activeSelf()) << id;
    }
    EXPECT_EQ(animator().lastTrigger(), "PutOn");
    // Each garment put on fires its own trigger, even when all three arrive at the same moment.
    EXPECT_EQ(animator().triggerCount(), 3u);
}

TEST_F(PlayerTest, OnlyTheGarmentsOwnMaterialsTakeItsTexture) {
    player.PutOn(ClothesType::Bottoms, 4);
    AdvanceTo(player.wearDelayTime);
    auto& renderer = *Garment(player.bottoms, 4).GetComponent<SkinnedMeshRenderer>();
    ASSERT_EQ(renderer.sharedMaterials.size(), 2u);
    EXPECT_EQ(renderer.sharedMaterials[0]->name, "Skin-Body");
    // The skin shares the renderer with the cloth and must stay without a texture; only the second
    // material belongs to the garment.
    EXPECT_EQ(renderer.sharedMaterials[0]->mainTexture, "");
    EXPECT_EQ(renderer.sharedMaterials[1]->mainTexture, "BottomsTexture4");
    EXPECT_EQ(player.materialCount, 2);
    EXPECT_EQ(player.dustMaterials.size(), 2u);
    // The copies are the avatar's own: the same cloth on another garment keeps its texture.
    auto& other = *Garment(player.bottoms, 5).GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(other.sharedMaterials[1]->mainTexture, "");
}

TEST_F(PlayerTest, ASecondGarmentOfASlotReplacesTheFirst) {
    player.PutOn(ClothesType::Tops, 1);
    AdvanceTo(0.5);
    player.PutOn(ClothesType::Tops, 6);
    // Both delays have run out by now: the first garment arrived at wearDelayTime and the second
    // half a second later. Putting on the second must hide garment 1 as well as the starting one.
    AdvanceTo(0.5 + player.wearDelayTime);
    EXPECT_FALSE(Garment(player.tops, 0).activeSelf());
    EXPECT_FALSE(Garment(player.tops, 1).activeSelf());
    EXPECT_TRUE(Garment(player.tops, 6).activeSelf());
    EXPECT_TRUE(player.dressedTops);
}

TEST_F(PlayerTest, AKindOtherThanTheThreeSlotsIsIgnored) {
    player.PutOn(ClothesType::None, 1);
    AdvanceTo(player.wearDelayTime + 1);
    EXPECT_FALSE(player.dressedTops || player.dressedBottoms || player.dressedShoes);
    EXPECT_EQ(animator().triggerCount(), 0u);
}

TEST_F(PlayerTest, CryingTakesAHeartAtOnceAndTearsAFlipLater) {
    player.Cry();
    EXPECT_EQ(lives.activeHeartCount, 4);
    EXPECT_TRUE(player.CheckAlive());
    AdvanceTo(p.cardFlipTime - 0.01);
    EXPECT_EQ(animator().triggerCount(), 0u);
    AdvanceTo(p.cardFlipTime);
    EXPECT_EQ(animator().lastTrigger(), "Cry");
    // With the first cry this makes five, one for each heart.
    for (int i = 0; i < 4; ++i)
        player.Cry();
    EXPECT_FALSE(player.CheckAlive());
}

TEST_F(PlayerTest, RunningAwaySulksByWhatIsWorn) {
    struct Case {
        bool tops, bottoms, shoes;
        const char* trigger;
    };
    // Bottoms decide first and give \"Fail2\", whatever else is worn. Without them tops give
    // \"Fail1\", and with neither it is \"Fail0\"; shoes change nothing.
    const Case cases[] = {
        {false, true, false, "Fail2"}, {true, true, true, "Fail2"},   {true, false, false, "Fail1"},
        {true, false, true, "Fail1"},  {false, false, true, "Fail0"}, {false, false, false, "Fail0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // Reset() brings the avatar back to its place but keeps the dressed flags, so each case
        // sets all three itself.
        player.Reset();
        player.dressedTops = c.tops;
        player.dressedBottoms = c.bottoms;
        player.dressedShoes = c.shoes;
        Mark();
        const float d = 2;
        // With a delay of 2 the run trigger fires at 2.0, the move starts at 2.1 and ends at 2.6,
        // 0.7 to the left. The sulking trigger comes at that same end.
        player.RunAway(d);
        AdvanceTo(d);
        EXPECT_EQ(animator().lastTrigger(), "RunAway");
        AdvanceTo(d + 0.1);
        EXPECT_FLOAT_EQ(player.transform().position().x, -1) << "the move waits 0.1 seconds";
        AdvanceTo(d + 0.6 - 0.01);
        EXPECT_EQ(animator().lastTrigger(), "RunAway");
        AdvanceTo(d + 0.6);
        EXPECT_FLOAT_EQ(player.transform().position().x, -1.7f);
        EXPECT_EQ(animator().lastTrigger(), c.trigger);
    }
}

TEST_F(PlayerTest, ResetReturnsToTheSpawnPointButKeepsTheTurnAndTheClothes) {
    player.PutOn(ClothesType::Shoes, 2);
    // Five cries use up all the hearts, so the one heart counted after Reset() must have been
    // given back by it.
    for (int i = 0; i < 5; ++i)
        player.Cry();
    player.LookAtFriend(1);
    AdvanceTo(1);
    EXPECT_EQ(animator().lastTrigger(), "GoOut");
    // Called at second 1, so its delay counts from there; the move is over 0.6 seconds after the
    // delay.
    player.RunAway(p.completeAnimationTime);
    AdvanceTo(1 + p.completeAnimationTime + 0.6);
    const Quaternion turned = player.transform().rotation();
    EXPECT_LT(Quaternion::Angle(turned, Quaternion::Euler(0, 90, 0)), 0.01f);
    ASSERT_FLOAT_EQ(player.transform().position().x, -1.7f);

    // Tweens still running could go on moving the avatar after Reset() has put it back.
    engine.tweens.KillAll();
    player.Reset();
    EXPECT_EQ(player.transform().position(), (Vector3{-1, 1.04f, 1.5f}));
    // Compared with the rotation read before the reset, since the turn made towards the friend is
    // meant to stay.
    EXPECT_EQ(player.transform().rotation(), turned);
    EXPECT_EQ(animator().lastTrigger(), "Idle");
    EXPECT_EQ(lives.activeHeartCount, 1);
    EXPECT_TRUE(player.dressedShoes);
    EXPECT_TRUE(Garment(player.shoes, 2).activeSelf());
}

}  // namespace
}  // namespace wp
