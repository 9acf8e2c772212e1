// Deals one level onto the table at the start of an attempt: picks the catalogue level from the progress,
// shuffles and lays out its cards, hands them to the card matching and places the avatar.
#pragma once

#include <cstdint>
#include <vector>

#include "game/cards/CardManager.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Template.h"

namespace wp {

class Card;
class Player;

class LevelGenerator : public Component {
public:
    std::int32_t achievedLevel = 0;                 // catalogue index dealt in this attempt
    std::vector<std::int32_t> targetLevelData;      // the dealt level's card codes, after shuffling
    std::vector<Template<Player>> playerTemplates;  // from the scene; only the first is used
    Ref<Player> player;                             // the avatar spawned for this attempt
    // The card grid, world units; rows go towards smaller y. Set for the level's card count.
    std::int32_t columnCount = 4;
    float startX = -1.5f;
    float intervalX = 1.0f;
    float startY = -0.25f;
    float intervalY = 1.4f;
    Template<Card> cardTemplate;         // from the scene; copied once per card
    Ref<Card> card;                      // the card created last
    Vector3 cardPos{};                   // position of the card created last
    Vector3 cardScale = Vector3::One();  // given to every card of the level

    // Deals the level into cardManager and spawns the avatar; once per attempt, after cardManager.Init().
    void Generate(CardManager& cardManager);
    // Shuffles the first count codes of targetLevelData in place; the first level keeps its order.
    void ShuffleCards(std::int32_t count);
    // Sets the grid and the card scale for count cards.
    void SetBaseData(std::int32_t count);
    // Decode a card code (kind x 100 + garment id).
    static CardManager::ClothesType GetClothesType(std::int32_t code);
    static std::int32_t GetId(std::int32_t code);
    Player* GetPlayer() const { return player.get(); }
};

}  // namespace wp
