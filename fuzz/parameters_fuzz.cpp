// Feeds arbitrary bytes to the tuning record's reader: it must never crash, and a record it accepts must hold
// what the game indexes without looking (garment pictures by id, the arrays by clothes kind, the catalogues).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/flow/Parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto parsed = wp::Parameters::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!parsed) {
        if (parsed.error().empty())
            __builtin_trap();
        return 0;
    }
    const wp::Parameters& p = *parsed;
    for (const auto* pictures : {&p.cardTopsSprites, &p.cardBottomsSprites, &p.cardShoesSprites,
                                 &p.topsTextures, &p.bottomsTextures, &p.shoesTextures})
        if (pictures->size() < 7)
            __builtin_trap();
    if (p.cardFrontColors.size() < 3 || p.cardFinalPosY.size() < 3 || p.skinSprites.empty() ||
        p.backgroundSprites.empty() || p.startRandomLevelRange < 0 || p.startRandomLevelRange >= 100)
        __builtin_trap();
    return 0;
}
