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

// Every field of the tuning record, each written once, in the asset's order: X(type, name, the check a value
// must pass to be accepted). The list declares the fields and drives reading and checking the asset; a new
// field is one line here. The checks are spelled out where the record is read.
// clang-format off
#define WP_PARAMETERS_FIELDS(X)                                                                                  \
    X(std::int32_t, startRandomLevelRange, Whole(0, kCatalogueSize - 1)) /* lowest catalogue index a random level may have; first randomLevel */ \
    X(std::int32_t, gettingRandomLevelLoopCount, Whole(0, kInt32Max)) /* redraws the random-level draw makes before giving up */ \
    X(std::vector<Color>, cardFrontColors, Count(kClothesKinds))       /* card front colour, by clothes kind */          \
    X(std::vector<std::string>, cardTopsSprites, Count(kGarmentsPerKind))    /* garment picture on a Tops card, by garment */ \
    X(std::vector<std::string>, cardBottomsSprites, Count(kGarmentsPerKind)) /* garment picture on a Bottoms card, by garment */ \
    X(std::vector<std::string>, cardShoesSprites, Count(kGarmentsPerKind))   /* garment picture on a Shoes card, by garment */ \
    X(std::vector<float>, cardFinalPosY, Count(kClothesKinds))         /* world height at the avatar a matched card flies to, by kind */ \
    X(Vector3, faceupRotation, Euler())                /* local Euler degrees of a card lying face up */            \
    X(float, cardFlipTime, Seconds())                  /* seconds of a card flip */                                 \
    X(float, cardFlipTimeHalf, Seconds())              /* seconds, half of cardFlipTime (lift out and back) */      \
    X(float, cardUndoTime, Seconds())                  /* seconds of turning a card back face down */               \
    X(float, cardUndoTimeHalf, Seconds())              /* seconds, half of cardUndoTime */                          \
    X(float, cardIncorrectWaitTime, Seconds())         /* seconds from the second card facing up to the mismatch shake */ \
    X(float, cardIncorrectTime, Seconds())             /* seconds of the mismatch shake */                          \
    X(float, cardMoveToUnionTime, Seconds())           /* seconds of a matched pair's move to its meeting point */  \
    X(float, unionParticleDelayTime, Seconds())        /* seconds before the effect when the pair meets */          \
    X(float, cardUnionTime, Seconds())                 /* seconds of the joined pair's pulse */                     \
    X(float, cardUnionTimeHalf, Seconds())             /* seconds, half of cardUnionTime */                         \
    X(float, dressedParticleDelayTime, Seconds())      /* seconds before the effect when the garment reaches the avatar */ \
    X(float, cardMoveToPlayerTime, Seconds())          /* seconds of the joined pair's flight to the avatar */      \
    X(std::string, unionParticleTemplate, Name())      /* particle template played at the meeting and at the avatar */ \
    X(float, cardMemoryDelayTime, Seconds())           /* seconds before the cards turn up for memorizing */        \
    X(float, cardMemoryTime, Seconds())                /* seconds the cards stay up for memorizing */               \
    X(float, heartInitTime, Seconds())                 /* seconds of a heart's grow-in */                           \
    X(std::vector<std::string>, topsTextures, Count(kGarmentsPerKind))    /* texture of the avatar's Tops model, by garment */ \
    X(std::vector<std::string>, bottomsTextures, Count(kGarmentsPerKind)) /* texture of the avatar's Bottoms model, by garment */ \
    X(std::vector<std::string>, shoesTextures, Count(kGarmentsPerKind))   /* texture of the avatar's Shoes model, by garment */ \
    X(float, completeAnimationTime, Seconds())         /* seconds of the end scenes' turns and moves */             \
    X(float, completeMoveCameraTime, Seconds())        /* seconds of the drama camera's move and turn */            \
    X(float, completeMoveCameraDelayTime, Seconds())   /* seconds from fully dressed to door and camera */          \
    X(float, completeConfettieDelayTime, Seconds())    /* further seconds to confetti and completion screen */      \
    X(float, completeTextDelayTime, Seconds())         /* seconds from a result screen's start to its headline */   \
    X(float, completeNextButtonDelayTime, Seconds())   /* further seconds to a result screen's buttons */           \
    X(float, FailMoveCameraDelayTime, Seconds())       /* seconds from the door opening to the failure camera move */ \
    X(std::vector<std::string>, skinSprites, Count(1, SaveData::kMaxOwned)) /* shop picture per skin; its length is the number of skins */ \
    X(std::int32_t, skinPrice, Whole(0, kInt32Max))    /* coins for an ordinary skin */                             \
    X(std::int32_t, premiumSkinPrice, Whole(0, kInt32Max)) /* coins for a premium skin */                           \
    X(std::vector<std::string>, backgroundSprites, Count(1, SaveData::kMaxOwned)) /* shop picture per background; its length is their number */ \
    X(std::vector<Color>, backgroundColors, Count(PlainBackgrounds))    /* floor colour of each plain background, by background id */ \
    X(std::vector<std::string>, backgroundTextures, Count(PremiumBackgrounds)) /* floor texture of each premium background, first premium at 0 */ \
    X(std::int32_t, backgroundPrice, Whole(0, kInt32Max))        /* coins for an ordinary background */             \
    X(std::int32_t, premiumBackgroundPrice, Whole(0, kInt32Max)) /* coins for a premium background */               \
    X(Color, equipedSkinButtonColor, Html())           /* shop button of the equipped item */                       \
    X(Color, unlockedSkinButtonColor, Html())          /* shop button of an owned, unequipped item */               \
    X(Color, lockedSkinButtonColor, Html())            /* shop button of an item not yet bought */
// clang-format on

namespace wp {

class Log;
class Resources;

struct Parameters {
    // The resource the record is read from (resources/Parameters.json).
    static constexpr const char* PATH = "Parameters";

    // Arrays by clothes kind are indexed by ClothesType - 1 (Tops, Bottoms, Shoes); arrays by garment by id
    // - 1. Pictures, textures and the particle template are names of resources registered by the art code.
#define WP_PARAMETERS_FIELD(type, name, check) type name{};
    WP_PARAMETERS_FIELDS(WP_PARAMETERS_FIELD)
#undef WP_PARAMETERS_FIELD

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
