/*
 * Turns the saved progress into one playable table. Generate settles on a catalogue index, copies
 * that level's codes, shuffles them, sets the grid for their number, then creates a card per code
 * and hands it to the CardManager before placing the avatar. The steps share the class's fields:
 * ShuffleCards reads achievedLevel and reorders targetLevelData, and the dealing loop uses the
 * grid that SetBaseData wrote, so both must run before the loop.
 */
#include "game/levels/LevelGenerator.h"

#include <string>
#include <utility>

#include "game/cards/Card.h"
#include "game/flow/Parameters.h"
#include "game/levels/LevelData.h"
#include "game/progress/SaveDataManager.h"
#include "game/stage/Player.h"
#include "platform/Engine.h"

namespace wp {

namespace {
// Cards lie just in front of the table top, world z.
constexpr float kCardZ = -0.1f;
// The avatar stands left of the table, facing the camera.
constexpr Vector3 kPlayerPosition{-1, 1.04f, 1.5f};
constexpr Vector3 kPlayerRotation{0, 180, 0};

struct Layout {
    std::int32_t maxCount;
    std::int32_t columnCount;
    float scale, startX, intervalX, startY, intervalY;
};
// Grids by card count: columns centred on x = 0, the tables of more rows start higher.
constexpr Layout kLayouts[] = {
    {6, 3, 1.0f, -1.3f, 1.3f, -0.5f, 1.75f},          {8, 4, 0.8f, -1.5f, 1.0f, -0.25f, 1.4f},
    {12, 4, 0.8f, -1.5f, 1.0f, 0.15f, 1.4f},          {15, 5, 0.65f, -1.575f, 0.7875f, -0.0625f, 1.12f},
    {20, 5, 0.65f, -1.575f, 0.7875f, 0.2625f, 1.12f},
};
}  // namespace

// The bounds are strict and tested from the highest down: 203 is Bottoms, while 100 and anything
// below it is None.
CardManager::ClothesType LevelGenerator::GetClothesType(std::int32_t code) {
    if (code > 300)
        return CardManager::ClothesType::Shoes;
    if (code > 200)
        return CardManager::ClothesType::Bottoms;
    if (code > 100)
        return CardManager::ClothesType::Tops;
    return CardManager::ClothesType::None;
}

// Drops the hundreds that carry the kind: 203 gives 3.
std::int32_t LevelGenerator::GetId(std::int32_t code) {
    return code % 100;
}

void LevelGenerator::Generate(CardManager& cardManager) {
    const SaveData& save = *SaveDataManager::saveData;
    std::int32_t levelNumber = save.achievedLevel;
    achievedLevel = levelNumber;
    // With 100 levels the last index is 99, so a saved progress of 100 already takes the saved
    // random level instead.
    if (levelNumber > LevelData::lastLevelNumber - 1) {
        levelNumber = save.randomLevel;
        achievedLevel = levelNumber;
    }
    targetLevelData = LevelData::GetLevel(levelNumber);
    if (targetLevelData.empty()) {
        // A damaged save can name a level the catalogue does not have; deal a level that can be played.
        std::int32_t fallback = Parameters::Entity().startRandomLevelRange;
        // The configured level may lie outside the catalogue too; index 0 is dealt then.
        if (fallback < 0 || fallback >= LevelData::lastLevelNumber)
            fallback = 0;
        engine().log.Warning("Level " + std::to_string(levelNumber) +
                             " is not in the catalogue; dealing level " + std::to_string(fallback));
        // ShuffleCards tests this field, so a fallback to level 0 keeps its catalogue order.
        achievedLevel = fallback;
        targetLevelData = LevelData::GetLevel(fallback);
    }
    const auto n = static_cast<std::int32_t>(targetLevelData.size());
    ShuffleCards(n);
    SetBaseData(n);

    if (!cardTemplate)
        engine().log.Error("LevelGenerator has no card template");
    for (std::int32_t i = 0; i < n && cardTemplate; ++i) {
        // Fills row by row from the top left. With six cards, i = 4 falls in column 1 of row 1: x
        // = -1.3 + 1.3 = 0 and y = -0.5 - 1.75 = -2.25.
        cardPos = {startX + intervalX * static_cast<float>(i % columnCount),
                   startY - intervalY * static_cast<float>(i / columnCount), kCardZ};
        Card& made = engine().Instantiate(cardTemplate, cardPos, Quaternion::Identity());
        card = Ref<Card>(made);
        const std::int32_t code = targetLevelData[static_cast<std::size_t>(i)];
        made.Init(cardScale, GetClothesType(code), GetId(code));
        cardManager.SetCard(made);
    }
    cardManager.SetAllMatchedCount();

    if (playerTemplates.empty() || !playerTemplates[0]) {
        engine().log.Error("LevelGenerator has no avatar template");
        return;
    }
    player = Ref<Player>(
        engine().Instantiate(playerTemplates[0], kPlayerPosition, Quaternion::Euler(kPlayerRotation)));
}

void LevelGenerator::ShuffleCards(std::int32_t count) {
    if (achievedLevel == 0 || count <= 0)
        return;
    count = std::min(count, static_cast<std::int32_t>(targetLevelData.size()));
    Random& random = engine().random;
    // Each draw spans the whole array, not only the entries not yet visited.
    for (std::int32_t i = 0; i < count; ++i) {
        const int j = random.Range(0, count);
        std::swap(targetLevelData[static_cast<std::size_t>(i)], targetLevelData[static_cast<std::size_t>(j)]);
    }
}

void LevelGenerator::SetBaseData(std::int32_t count) {
    // The first entry that can hold the count wins, so kLayouts must stay sorted by maxCount: 7
    // cards pass over the entry for 6 and take the one for 8. More than 20 cards match nothing and
    // leave the fields as they were.
    for (const Layout& l : kLayouts) {
        if (count > l.maxCount)
            continue;
        columnCount = l.columnCount;
        cardScale = {l.scale, l.scale, l.scale};
        startX = l.startX;
        intervalX = l.intervalX;
        startY = l.startY;
        intervalY = l.intervalY;
        return;
    }
}

}  // namespace wp
