/*
 * Keeps the opened pair and the match count, and leaves the animation to the cards. When FlipCard
 * returns true the caller asks CheckMatching and then calls Match or Mismatch, which pass the pair
 * on and empty it. The memorizing phase is a chain of delayed calls, from MemoryCards through
 * ShowAllCards to EndMemorizing, with Status::isMemorizing true throughout.
 */
#include "game/cards/CardManager.h"

#include "game/cards/Card.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/services/TinyAudio.h"

namespace wp {

namespace {
// Room for the largest table the catalogue deals.
constexpr std::size_t kCardCapacity = 20;
// The pair meets in front of the table, world z.
constexpr float kUnionZ = -1;
}  // namespace

void CardManager::Init() {
    cards.clear();
    cards.reserve(kCardCapacity);
    openedCount = 0;
    openedCards.clear();
    openedCards.reserve(2);
    matchedCount = 0;
}

void CardManager::SetCard(Card& c) {
    cards.emplace_back(c);
}

void CardManager::SetAllMatchedCount() {
    allMatchedCount = static_cast<std::int32_t>(cards.size() / 2);
}

void CardManager::ResetOpenedCards() {
    openedCards.clear();
    openedCount = 0;
    isSeccond = false;
}

void CardManager::SetOpenedCards(Card& c) {
    openedCards.emplace_back(c);
    openedCount = static_cast<std::int32_t>(openedCards.size());
    isSeccond = openedCards.size() == 2;
}

bool CardManager::FlipCard(Card& c) {
    SetOpenedCards(c);
    TinyAudio::PlaySE(TinyAudio::SE::Hit);
    // SetOpenedCards must have run: the card keeps this flag, and its later steps depend on being
    // first or second.
    c.Flip(isSeccond);
    return isSeccond;
}

bool CardManager::CheckMatching() const {
    if (openedCards.size() < 2 || !openedCards[0] || !openedCards[1])
        return false;
    const Card& a = *openedCards[0];
    const Card& b = *openedCards[1];
    return a.clothesType == b.clothesType && a.id == b.id;
}

void CardManager::Match() {
    matchedCount += 1;
    if (openedCards.size() >= 2 && openedCards[0] && openedCards[1]) {
        Vector3 p0 = openedCards[0]->pos;
        Vector3 p1 = openedCards[1]->pos;
        // Uses the positions stored at Init, so running animations do not shift the point: x of -1
        // and 2 meet at 0.5.
        Vector3 mid = p0 + (p1 - p0) * 0.5f;
        unionPos = {mid.x, mid.y, kUnionZ};
    }
    for (Ref<Card>& c : openedCards)
        if (c)
            c->Correct(unionPos);
    ResetOpenedCards();
}

void CardManager::Mismatch() {
    for (Ref<Card>& c : openedCards)
        if (c)
            c->Incorrect();
    ResetOpenedCards();
}

bool CardManager::CheckComplete() const {
    return matchedCount == allMatchedCount;
}

void CardManager::MemoryCards() {
    Status::isMemorizing = true;
    // A card opened alone is forgotten here; the phase turns it down with the others.
    ResetOpenedCards();
    if (IsCallPending(&CardManager::ShowAllCards) || IsCallPending(&CardManager::EndMemorizing)) {
        // A flag, not a count: several requests during one phase lead to a single further phase.
        isMemoryQueued = true;
        return;
    }
    CallLater(&CardManager::ShowAllCards, Parameters::Entity().cardMemoryDelayTime);
}

void CardManager::ShowAllCards() {
    // One turn for the whole table: a dozen at once would only be louder.
    TinyAudio::PlaySE(TinyAudio::SE::Hit);
    for (Ref<Card>& c : cards)
        if (c)
            c->MemoryTime();
    const Parameters& p = Parameters::Entity();
    // Ends as the cards begin to turn back; until each one lies face down, its own isOpen refuses
    // the tap.
    CallLater(&CardManager::EndMemorizing, p.cardFlipTime + p.cardMemoryTime);
}

void CardManager::EndMemorizing() {
    if (isMemoryQueued) {
        isMemoryQueued = false;
        MemoryCards();
        return;
    }
    Status::isMemorizing = false;
}

}  // namespace wp
