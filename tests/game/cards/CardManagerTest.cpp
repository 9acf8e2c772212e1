/*
 * Takes a CardManager through rounds on the simulated clock: cards are dealt, flipped in pairs and
 * judged, then matched, shaken back or shown for memorizing. Counters and return values are read
 * straight after a call, while effects that take time are read once the clock has been moved.
 * Times given to AdvanceTo count from the last Mark, so Mark comes just before the action that is
 * timed. The memorizing flag is static in Status, not a field of the manager.
 */
#include <gtest/gtest.h>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/Status.h"
#include "platform/Engine.h"
#include "tests/support/game/CardFixtures.h"

namespace wp {
namespace {

class CardManagerTest : public test::CardStageTest {
protected:
    CardManagerTest() : manager(engine.CreateObject("CardManager").AddComponent<CardManager>()) {
        manager.Init();
    }

    // Deals `codes` in a row of cards one unit apart.
    void Deal(const std::vector<int>& codes) {
        for (std::size_t i = 0; i < codes.size(); ++i)
            manager.SetCard(MakeCard(codes[i], {static_cast<float>(i), 0, -0.1f}));
        // Has to follow the last SetCard, as the number of pairs to find is taken from the cards
        // already handed over.
        manager.SetAllMatchedCount();
    }
    Card& At(std::size_t i) { return *manager.cards[i]; }

    CardManager& manager;
};

TEST_F(CardManagerTest, PairsAreOpenedInTurnAndJudgedByKindAndId) {
    struct Case {
        int a, b;
        bool match;
    };
    const Case cases[] = {
        {103, 103, true},   // same kind and id, wherever they lie
        {103, 203, false},  // same id, other kind
        {103, 104, false},  // same kind, other id
        {301, 301, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " / " + std::to_string(c.b));
        // Drops the cards and the opened pair of the case before; otherwise At(0) would still be
        // the first case's card.
        manager.Init();
        // The 999 card keeps the two apart, so a match cannot come from lying side by side; hence
        // indices 0 and 2 below.
        Deal({c.a, 999, c.b});
        // The result tells the half of the pair: false for the first card, true for the second,
        // when there is something to judge.
        EXPECT_FALSE(manager.FlipCard(At(0)));
        EXPECT_FALSE(At(0).isSeccond);
        EXPECT_TRUE(manager.FlipCard(At(2)));
        EXPECT_TRUE(At(2).isSeccond);
        EXPECT_EQ(manager.openedCount, 2);
        EXPECT_EQ(manager.CheckMatching(), c.match);
    }
}

TEST_F(CardManagerTest, MatchCountsThePairAndMeetsHalfwayInFront) {
    manager.SetCard(MakeCard(101, {-1.3f, -0.5f, -0.1f}));
    manager.SetCard(MakeCard(101, {1.3f, -2.25f, -0.1f}));
    manager.SetAllMatchedCount();
    manager.FlipCard(At(0));
    manager.FlipCard(At(1));
    manager.Match();
    EXPECT_EQ(manager.matchedCount, 1);
    EXPECT_NEAR(manager.unionPos.x, 0, 1e-6f);
    // Halfway between the heights: (-0.5 + -2.25) / 2 = -1.375. The depth is not averaged, which
    // would give -0.1, but set to -1.
    EXPECT_FLOAT_EQ(manager.unionPos.y, -1.375f);
    EXPECT_FLOAT_EQ(manager.unionPos.z, -1);
    EXPECT_EQ(manager.openedCount, 0);
    EXPECT_FALSE(manager.isSeccond);
    EXPECT_TRUE(manager.openedCards.empty());
}

TEST_F(CardManagerTest, CompleteOnlyWithTheLastPair) {
    Deal({101, 101, 102, 102, 201, 201, 202, 202, 301, 301, 302, 302});
    EXPECT_EQ(manager.allMatchedCount, 6);
    for (std::size_t pair = 0; pair < 6; ++pair) {
        // Asked before each pair, so the last round shows that five matched pairs out of six are
        // not enough.
        EXPECT_FALSE(manager.CheckComplete()) << pair;
        manager.FlipCard(At(2 * pair));
        manager.FlipCard(At(2 * pair + 1));
        ASSERT_TRUE(manager.CheckMatching());
        manager.Match();
    }
    EXPECT_TRUE(manager.CheckComplete());
}

TEST_F(CardManagerTest, AnOddCardCanNeverBeMatched) {
    Deal({101, 101, 102});
    EXPECT_EQ(manager.allMatchedCount, 1);
}

TEST_F(CardManagerTest, MismatchShakesBothCardsAndEmptiesTheOpenedPair) {
    Deal({101, 201});
    manager.FlipCard(At(0));
    // The shake waits for the second card's flip, so time counts from that flip and not from the
    // first.
    Mark();
    manager.FlipCard(At(1));
    manager.Mismatch();
    EXPECT_EQ(manager.openedCount, 0);
    EXPECT_EQ(manager.matchedCount, 0);
    AdvanceTo(p.cardFlipTime + p.cardIncorrectWaitTime + p.cardIncorrectTime + p.cardUndoTime);
    EXPECT_FALSE(At(0).isOpen);
    EXPECT_FALSE(At(1).isOpen);
}

TEST_F(CardManagerTest, EverySecondFlipVibratesBeforeItsJudgement) {
    for (bool match : {true, false}) {
        SCOPED_TRACE(match ? "match" : "mismatch");
        manager.Init();
        Deal({101, 201, 101});
        vibration->Clear();
        // Card 0 is the second card both times: after card 2 the pair is 101 / 101, after card 1
        // it is 201 / 101.
        manager.FlipCard(At(match ? 2 : 1));
        Mark();
        manager.FlipCard(At(0));
        match ? manager.Match() : manager.Mismatch();
        AdvanceTo(5);
        // One 3 ms pulse a flip, then a single 50 ms pulse for the verdict, although both cards
        // react to it.
        EXPECT_EQ(vibration->lengths(), (std::vector<long>{3, 3, 50}));
    }
}

TEST_F(CardManagerTest, MemorizingShowsEveryCardAtOnceAndBlocksForItsLength) {
    Deal({101, 101, 102, 102, 201, 201, 202, 202, 301, 301, 302, 302});
    vibration->Clear();
    Mark();
    manager.MemoryCards();
    EXPECT_TRUE(Status::isMemorizing);
    const double shown = p.cardMemoryDelayTime;
    AdvanceTo(shown - 0.01);
    EXPECT_TRUE(vibration->pulses().empty());
    AdvanceTo(shown);
    ASSERT_EQ(vibration->pulses().size(), 12u);
    for (const auto& pulse : vibration->pulses()) {
        EXPECT_EQ(pulse.milliseconds, 3);
        EXPECT_DOUBLE_EQ(pulse.gameTime, vibration->pulses()[0].gameTime) << "all in the same frame";
    }
    // The flag covers the delay, the flip and the showing time, but not the turn back, which takes
    // cardUndoTime more.
    const double ends = shown + p.cardFlipTime + p.cardMemoryTime;
    AdvanceTo(ends - 0.01);
    EXPECT_TRUE(Status::isMemorizing);
    AdvanceTo(ends);
    EXPECT_FALSE(Status::isMemorizing);
    EXPECT_TRUE(At(0).isOpen) << "still turning face down";
    AdvanceTo(ends + p.cardUndoTime);
    for (const auto& card : manager.cards)
        EXPECT_FALSE(card->isOpen);
}

TEST_F(CardManagerTest, AHintForgetsTheHalfOpenedPairAndReplaysUnseenOnMatchedCards) {
    Deal({101, 101, 201, 201});
    manager.FlipCard(At(0));
    manager.FlipCard(At(1));
    manager.Match();
    // Long enough for the match animation to run out, which ends with the card's object switched
    // off.
    host.Advance(5);
    ASSERT_FALSE(At(0).sceneObject().activeSelf());
    manager.FlipCard(At(2));
    ASSERT_EQ(manager.openedCount, 1);

    Mark();
    manager.MemoryCards();
    EXPECT_EQ(manager.openedCount, 0);
    AdvanceTo(p.cardMemoryDelayTime + p.cardFlipTime + p.cardMemoryTime + p.cardUndoTime);
    EXPECT_FALSE(Status::isMemorizing);
    EXPECT_FALSE(At(2).isOpen) << "the half-opened card turned down with the rest";
    EXPECT_FALSE(manager.FlipCard(At(3))) << "the next tap starts a new pair";
    EXPECT_FALSE(At(0).sceneObject().activeSelf()) << "matched cards stay hidden";
    EXPECT_FALSE(At(0).isOpen);
}

}  // namespace
}  // namespace wp
