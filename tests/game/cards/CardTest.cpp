/*
 * Plays the animations of single cards and of pairs against the stage's timing parameters: the
 * set-up from a code, the shadow, the flip, the memorizing turn and both outcomes of a pair. The
 * card's methods are called directly, so a pair test passes each card its role in Flip and sets
 * Status::isCheckingAnswer itself. Endings are often probed twice, 0.01 before the expected moment
 * and right at it, which pins the time from both sides. AdvanceTo counts from the last Mark, so
 * phases are written as growing sums from one zero.
 */
#include <gtest/gtest.h>

#include "game/cards/Card.h"
#include "game/cards/CardShadow.h"
#include "game/flow/Status.h"
#include "platform/Engine.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Renderers.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

using ClothesType = CardManager::ClothesType;

// Compares each axis on its own with a tolerance of 1e-4, since positions reached by a tween carry
// rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CardTest : public test::CardStageTest {};

TEST_F(CardTest, InitChoosesFrontPictureAndHeightByKind) {
    struct Case {
        int code;
        ClothesType type;
        int id;
        Color color;
        std::string sprite;
        float finalPosY;
    };
    // The hundreds of a code give the kind and the rest the id: 207 is Bottoms with id 7. Code 5
    // has no hundreds, so it gets the kind None, a fully transparent colour and height 0, but
    // keeps its id 5.
    const Case cases[] = {
        {103, ClothesType::Tops, 3, {1, 0, 0, 1}, "TopsSprite3", 1.5f},
        {207, ClothesType::Bottoms, 7, {0, 1, 0, 1}, "BottomsSprite7", 1.0f},
        {301, ClothesType::Shoes, 1, {0, 0, 1, 1}, "ShoesSprite1", 0.25f},
        {5, ClothesType::None, 5, {0, 0, 0, 0}, "", 0},
    };
    std::shared_ptr<Material> shared;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Card& card = MakeCard(c.code, {1, 2, -0.1f}, {0.8f, 0.8f, 0.8f});
        EXPECT_EQ(card.clothesType, c.type);
        EXPECT_EQ(card.id, c.id);
        EXPECT_EQ(card.cardFrontMaterial->color(), c.color);
        EXPECT_EQ(card.clothesSpriteRenderer->sprite, c.sprite);
        EXPECT_FLOAT_EQ(card.finalPosY, c.finalPosY);
        EXPECT_EQ(card.pos, (Vector3{1, 2, -0.1f}));
        EXPECT_EQ(card.transform().localScale(), (Vector3{0.8f, 0.8f, 0.8f}));
        EXPECT_FALSE(card.isOpen);
        // Every card colours its own copy; the template's material stays white.
        EXPECT_EQ(card.cardFrontRenderer->sharedMaterials[0], card.cardFrontMaterial);
        // `shared` holds the material of the card made one round earlier, so two cards using one
        // material would fail here. In the first round it is still null and the check only shows
        // that a material exists.
        EXPECT_NE(card.cardFrontMaterial, shared);
        shared = card.cardFrontMaterial;
    }
}

// The shadow is as wide as the card looks from above the table, frame by frame, face up and face down: gone
// while the card is edge-on, whole when it lies flat.
TEST_F(CardTest, TheShadowFollowsTheTurnBothWays) {
    Card& card = MakeCard(101);
    auto* follow = card.shadow->GetComponent<CardShadow>();
    ASSERT_NE(follow, nullptr);
    for (bool faceUp : {true, false}) {
        float narrowest = 1;
        const double start = engine.clock.time;
        if (faceUp)
            card.Flip(false);
        else
            card.MemoryTime();  // face up now, face down after the memorizing time
        // The second round has to last through the flip up, the showing time and the turn down,
        // since MemoryTime plays them in one go.
        const double span = faceUp ? p.cardFlipTime : p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime;
        while (engine.clock.time < start + span + 0.05) {
            // Read before the step, because the shadow takes its width from the turn as it stood
            // one frame earlier. Reading it afterwards would compare two different frames.
            const float looks = follow->Width();
            host.Step(1.0 / 60);
            EXPECT_NEAR(card.shadowTF->localScale().x, looks, 0.02f);
            narrowest = std::min(narrowest, card.shadowTF->localScale().x);
        }
        // Frames 1/60 apart may miss the exact moment when the card is edge-on, so a width below
        // 0.2 is enough to show that the shadow closed on the way.
        EXPECT_LT(narrowest, 0.2f) << (faceUp ? "turning face up" : "turning face down");
        EXPECT_NEAR(card.shadowTF->localScale().x, 1, 1e-3f);
    }
}

TEST_F(CardTest, FlipTurnsFaceUpWithALiftThatSettlesBack) {
    Card& card = MakeCard(101);
    Mark();
    card.Flip(false);
    EXPECT_TRUE(card.isOpen);
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{3}));
    AdvanceTo(p.cardFlipTimeHalf);
    // At half time the lift is at its peak, 0.25 up and 0.5 along negative z; by the full flip
    // time both are back to zero.
    ExpectNear(card.cardTF->localPosition(), {0, 0.25f, -0.5f});
    AdvanceTo(p.cardFlipTime);
    ExpectNear(card.cardTF->localPosition(), {0, 0, 0});
    host.Step(0);  // the shadow follows the turn of the frame before
    EXPECT_NEAR(card.shadowTF->localScale().x, 1, 1e-4f);
    EXPECT_LT(Quaternion::Angle(card.cardTF->localRotation(), Quaternion::Euler(p.faceupRotation)), 0.01f);

    // Flipping a face-up card again replays it, takes the new role and vibrates again.
    card.Flip(true);
    EXPECT_TRUE(card.isSeccond);
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{3, 3}));
    // There was no new Mark, so the second flip began at cardFlipTime and ends at twice that.
    AdvanceTo(2 * p.cardFlipTime);
    ExpectNear(card.cardTF->localPosition(), {0, 0, 0});
    EXPECT_LT(Quaternion::Angle(card.cardTF->localRotation(), Quaternion::Euler(p.faceupRotation)), 0.01f);
}

TEST_F(CardTest, MemoryTimeShowsTheCardThenTurnsItBack) {
    Card& card = MakeCard(202);
    Mark();
    card.MemoryTime();
    EXPECT_FALSE(card.isSeccond);
    const double down = p.cardFlipTime + p.cardMemoryTime;
    AdvanceTo(down + p.cardUndoTime - 0.01);
    EXPECT_TRUE(card.isOpen) << "a card turning down cannot be tapped yet";
    AdvanceTo(down + p.cardUndoTime);
    EXPECT_FALSE(card.isOpen);
    EXPECT_LT(Quaternion::Angle(card.cardTF->localRotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(CardTest, WrongPairShakesAndOnlyTheSecondCardVibratesAndReleasesInput) {
    Card& first = MakeCard(101, {-1, 0, 0});
    Card& second = MakeCard(201, {1, 0, 0});
    first.Flip(false);
    // Lets the first card finish its flip, so that the times after Mark depend on the second
    // card's flip alone.
    host.Advance(1);
    Mark();
    second.Flip(true);
    // Raised by hand so that its release can be seen: it has to stay up until the shake has
    // settled.
    Status::isCheckingAnswer = true;
    first.Incorrect();
    second.Incorrect();
    // Removes the pulses of the flips, leaving the list to the shake alone.
    vibration->Clear();

    const double shake = p.cardFlipTime + p.cardIncorrectWaitTime;
    AdvanceTo(shake - 0.01);
    EXPECT_TRUE(vibration->lengths().empty());
    AdvanceTo(shake);
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{50}));
    // A quarter of the way through the shake the card is off its rest angle; at the half or the
    // end it might be passing through zero.
    AdvanceTo(shake + p.cardIncorrectTime / 4);
    EXPECT_GT(Quaternion::Angle(second.transform().localRotation(), Quaternion::Identity()), 0.5f)
        << "swinging";

    const double settled = shake + p.cardIncorrectTime;
    AdvanceTo(settled - 0.01);
    EXPECT_TRUE(Status::isCheckingAnswer);
    AdvanceTo(settled);
    EXPECT_FALSE(Status::isCheckingAnswer);
    EXPECT_LT(Quaternion::Angle(second.transform().localRotation(), Quaternion::Identity()), 0.01f);

    // Input is released before the cards are down again: isOpen holds for another cardUndoTime
    // after the shake.
    AdvanceTo(settled + p.cardUndoTime - 0.01);
    EXPECT_TRUE(first.isOpen && second.isOpen);
    AdvanceTo(settled + p.cardUndoTime);
    EXPECT_FALSE(first.isOpen);
    EXPECT_FALSE(second.isOpen);
    EXPECT_FALSE(second.isSeccond);
    // Still one pulse after both cards have run to the end, so the first card added none of its
    // own.
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{50}));
}

TEST_F(CardTest, RightPairMeetsThenTheFirstCardFliesToTheAvatar) {
    Card& first = MakeCard(103, {-1.5f, 0.15f, -0.1f}, {0.8f, 0.8f, 0.8f});
    Card& second = MakeCard(103, {0.5f, 0.15f, -0.1f}, {0.8f, 0.8f, 0.8f});
    first.Flip(false);
    host.Advance(1);
    Mark();
    second.Flip(true);
    Status::isCheckingAnswer = true;
    // The middle of the two cards in x, (-1.5 + 0.5) / 2 = -0.5, at the depth of -1.
    const Vector3 unionPos{-0.5f, 0.15f, -1};
    first.Correct(unionPos);
    second.Correct(unionPos);
    vibration->Clear();

    const double met = p.cardFlipTime + p.cardMoveToUnionTime;
    AdvanceTo(met - 0.01);
    EXPECT_TRUE(second.sceneObject().activeSelf());
    AdvanceTo(met);
    EXPECT_FALSE(second.sceneObject().activeSelf()) << "the second card vanishes at the meeting point";
    // The second card stops 0.1 further along negative z than the first, so the two do not share
    // one plane when they meet.
    ExpectNear(second.transform().position(), {-0.5f, 0.15f, -1.1f});
    ExpectNear(first.transform().position(), unionPos);
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{50}));
    EXPECT_TRUE(UnionParticles().empty());

    AdvanceTo(met + p.unionParticleDelayTime);
    ASSERT_EQ(UnionParticles().size(), 1u);
    ExpectNear(UnionParticles()[0]->transform().position(), {-0.5f, 0.15f, -1.5f});
    EXPECT_EQ(UnionParticles()[0]->playCount(), 1);

    // The pulse has two halves, one after the other, and input is released only when both are
    // over.
    const double pulsed = met + 2 * p.cardUnionTimeHalf;
    AdvanceTo(pulsed - 0.01);
    EXPECT_TRUE(Status::isCheckingAnswer);
    EXPECT_GT(first.transform().localScale().x, 0.8f);
    AdvanceTo(pulsed);
    EXPECT_FALSE(Status::isCheckingAnswer);
    EXPECT_EQ(first.transform().localScale(), Vector3::One()) << "not the scale given at Init";
    // From here only the clothes picture goes on: the front and the shadow are off, but the card's
    // object must stay active, or the picture under it would vanish too.
    EXPECT_FALSE(first.cardFrontRenderer->enabled);
    EXPECT_FALSE(first.shadow->activeSelf());
    EXPECT_TRUE(first.clothesSpriteRenderer->sceneObject().activeInHierarchy());

    AdvanceTo(pulsed + p.dressedParticleDelayTime);
    ASSERT_EQ(UnionParticles().size(), 2u);
    // Where the flying card is at that moment (delayed calls run before the frame's tweens advance, so
    // within one frame's travel).
    const Vector3 at = first.transform().position();
    // Only x and y follow the flying card; the depth is fixed at -1.5, as for the first particle.
    const Vector3 particle = UnionParticles()[1]->transform().position();
    EXPECT_NEAR(particle.x, at.x, 0.05f);
    EXPECT_NEAR(particle.y, at.y, 0.05f);
    EXPECT_FLOAT_EQ(particle.z, -1.5f);
    EXPECT_LT(particle.x, -0.5f) << "it has left the meeting point towards the avatar";

    AdvanceTo(pulsed + p.cardMoveToPlayerTime - 0.01);
    EXPECT_TRUE(first.sceneObject().activeSelf());
    AdvanceTo(pulsed + p.cardMoveToPlayerTime);
    EXPECT_FALSE(first.sceneObject().activeSelf());
    // The flight ends at the height set for the kind at Init: code 103 is Tops, so y is 1.5.
    ExpectNear(first.transform().position(), {-1, first.finalPosY, -1});
    EXPECT_TRUE(first.isOpen && second.isOpen) << "matched cards stay open for the rest of the level";
    EXPECT_EQ(vibration->lengths(), (std::vector<long>{50}));
    EXPECT_EQ(UnionParticles().size(), 2u);
}

}  // namespace
}  // namespace wp
