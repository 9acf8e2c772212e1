// The game's one tuning record: animation timings, the pictures, colours and textures of cards, clothes and
// backgrounds, shop prices and the random-level settings, authored in the shipped asset "Parameters".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Result.h"

namespace wp {

class Log;
class Resources;

struct Parameters {
    // The resource the record is read from (resources/Parameters.json).
    static constexpr const char* PATH = "Parameters";

    // Arrays by clothes kind are indexed by ClothesType - 1 (Tops, Bottoms, Shoes); arrays by garment by id
    // - 1. Pictures, textures and the particle template are names of resources registered by the art code.
    std::int32_t startRandomLevelRange =
        0;  // lowest catalogue index a random level may have; first randomLevel
    std::int32_t gettingRandomLevelLoopCount = 0;  // redraws the random-level draw makes before giving up
    std::vector<Color> cardFrontColors;            // card front colour, by clothes kind
    std::vector<std::string> cardTopsSprites;      // garment picture on a Tops card, by garment
    std::vector<std::string> cardBottomsSprites;   // garment picture on a Bottoms card, by garment
    std::vector<std::string> cardShoesSprites;     // garment picture on a Shoes card, by garment
    std::vector<float> cardFinalPosY;       // world height at the avatar a matched card flies to, by kind
    Vector3 faceupRotation;                 // local Euler degrees of a card lying face up
    float cardFlipTime = 0;                 // seconds of a card flip
    float cardFlipTimeHalf = 0;             // seconds, half of cardFlipTime (lift out and back)
    float cardUndoTime = 0;                 // seconds of turning a card back face down
    float cardUndoTimeHalf = 0;             // seconds, half of cardUndoTime
    float cardIncorrectWaitTime = 0;        // seconds from the second card facing up to the mismatch shake
    float cardIncorrectTime = 0;            // seconds of the mismatch shake
    float cardMoveToUnionTime = 0;          // seconds of a matched pair's move to its meeting point
    float unionParticleDelayTime = 0;       // seconds before the effect when the pair meets
    float cardUnionTime = 0;                // seconds of the joined pair's pulse
    float cardUnionTimeHalf = 0;            // seconds, half of cardUnionTime
    float dressedParticleDelayTime = 0;     // seconds before the effect when the garment reaches the avatar
    float cardMoveToPlayerTime = 0;         // seconds of the joined pair's flight to the avatar
    std::string unionParticleTemplate;      // particle template played at the meeting and at the avatar
    float cardMemoryDelayTime = 0;          // seconds before the cards turn up for memorizing
    float cardMemoryTime = 0;               // seconds the cards stay up for memorizing
    float heartInitTime = 0;                // seconds of a heart's grow-in
    std::vector<std::string> topsTextures;  // texture of the avatar's Tops model, by garment
    std::vector<std::string> bottomsTextures;    // texture of the avatar's Bottoms model, by garment
    std::vector<std::string> shoesTextures;      // texture of the avatar's Shoes model, by garment
    float completeAnimationTime = 0;             // seconds of the end scenes' turns and moves
    float completeMoveCameraTime = 0;            // seconds of the drama camera's move and turn
    float completeMoveCameraDelayTime = 0;       // seconds from fully dressed to door and camera
    float completeConfettieDelayTime = 0;        // further seconds to confetti and completion screen
    float completeTextDelayTime = 0;             // seconds from a result screen's start to its headline
    float completeNextButtonDelayTime = 0;       // further seconds to a result screen's buttons
    float FailMoveCameraDelayTime = 0;           // seconds from the door opening to the failure camera move
    std::vector<std::string> skinSprites;        // shop picture per skin; its length is the number of skins
    std::int32_t skinPrice = 0;                  // coins for an ordinary skin
    std::int32_t premiumSkinPrice = 0;           // coins for a premium skin
    std::vector<std::string> backgroundSprites;  // shop picture per background; its length is their number
    std::vector<Color> backgroundColors;         // floor colour of each plain background, by background id
    std::vector<std::string>
        backgroundTextures;                   // floor texture of each premium background, first premium at 0
    std::int32_t backgroundPrice = 0;         // coins for an ordinary background
    std::int32_t premiumBackgroundPrice = 0;  // coins for a premium background
    Color equipedSkinButtonColor;             // shop button of the equipped item
    Color unlockedSkinButtonColor;            // shop button of an owned, unequipped item
    Color lockedSkinButtonColor;              // shop button of an item not yet bought

    // Reads and checks the asset PATH once and keeps it; later calls succeed without reading again. On a
    // missing, unparsable or invalid asset logs "Parameters not found" and one line saying what was wrong,
    // keeps nothing and returns that line: the game cannot run without the record.
    static std::optional<std::string> Load(const Resources& resources, Log& log);
    // The cached record. Before a successful Load (or Set) this is a record with every number 0, every list
    // empty and every name empty: the app and the test harness load at start-up, so only a broken start sees
    // it.
    static const Parameters& Entity();
    // True once a record is cached.
    static bool IsLoaded();
    // For tests and tools: installs `record` as the cached one (unchecked) / drops the cached record.
    static void Set(Parameters record);
    static void Unload();

    // The checked record in `text`, or what was wrong first.
    static Result<Parameters> Parse(std::string_view text);

private:
    static std::optional<Parameters> _entity;
};

}  // namespace wp
