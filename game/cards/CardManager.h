// The puzzle's rules on the table: holds the level's cards, runs the memorizing phase, judges each opened
// pair and counts the matched ones.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace wp {

class Card;

class CardManager : public Component {
public:
    // A garment's kind; with the garment id it identifies a card.
    enum class ClothesType : std::int32_t { None = 0, Tops = 1, Bottoms = 2, Shoes = 3 };

    std::int32_t matchedCount = 0;       // pairs matched so far in this level
    std::int32_t allMatchedCount = 0;    // pairs on the table: dealt cards / 2, rounded down
    std::vector<Ref<Card>> cards;        // every card of the level in dealing order; matched ones stay
    std::int32_t openedCount = 0;        // number of cards in openedCards
    std::vector<Ref<Card>> openedCards;  // cards opened since the last judgement, in tap order (at most 2)
    bool isSeccond = false;              // openedCards holds two cards
    Vector3 unionPos{};                  // meeting point of the last matched pair, world units
    // A memorizing phase was asked for while one was running: it follows that one without opening the table.
    bool isMemoryQueued = false;

    // Once per level, before the level is dealt.
    void Init();
    // For each dealt card, in dealing order.
    void SetCard(Card& c);
    // Once after the last card is dealt.
    void SetAllMatchedCount();
    // Shows every card face up for a while, blocking taps; at level start and after each hint. Asked for
    // while a phase runs, the new phase starts when that one ends: two overlapping phases would let the first
    // one's end open the table, and turn cards down, while the second still shows them.
    void MemoryCards();
    // Turns a face-down card up; true when it completes the pair being opened.
    bool FlipCard(Card& c);
    // True when the two opened cards have the same kind and garment id.
    bool CheckMatching() const;
    // Sends the opened pair to its meeting point and on to the avatar.
    void Match();
    // Shakes the opened pair and turns it back.
    void Mismatch();
    // Every dealt pair has been matched.
    bool CheckComplete() const;

private:
    void SetOpenedCards(Card& c);
    void ResetOpenedCards();
    // The two steps of the memorizing phase, run by delayed calls.
    void ShowAllCards();
    void EndMemorizing();
};

}  // namespace wp
