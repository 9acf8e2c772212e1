// The fixed catalogue of the game's levels: for each level, the card codes dealt onto the table.
#pragma once

#include <cstdint>
#include <vector>

namespace wp {

class LevelData {
public:
    // Number of levels in the catalogue; valid indexes are 0 to lastLevelNumber - 1.
    static constexpr std::int32_t lastLevelNumber = 100;

    // A fresh copy of level `levelNumber`'s card codes (kind x 100 + garment id) in catalogue order; the
    // caller owns it and may shuffle it. Empty for an index outside the catalogue.
    static std::vector<std::int32_t> GetLevel(std::int32_t levelNumber);
};

}  // namespace wp
