// The player's persisted progress: level counts, coins, purchases and equipped items, as one plain record
// whose fields, in declaration order, are the members of the save file in file order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wp {

class SaveData {
public:
    // A new game: every count 0, the owned lists holding only item 0 (owned), randomLevel at the tuning
    // record's startRandomLevelRange. Reads the tuning record, which must be loaded first.
    SaveData();

    bool isFirstTime = true;                     // the first-install user properties are still to be sent
    std::string dailyBonusEarnedDate;            // reserved; carried through every load and save unchanged
    std::int32_t achievedLevel = 0;              // normal levels completed or skipped; 0-based current level
    std::int32_t coins = 0;                      // coin balance
    std::vector<std::int32_t> achievedLevelLog;  // catalogue numbers of the latest completions, oldest first
    std::int32_t randomLevel = 0;        // catalogue level played once achievedLevel is past the catalogue
    bool isHardLevel = false;            // a hard level is the current level
    std::int32_t achievedHardLevel = 0;  // hard levels completed or skipped
    std::int32_t equipSkinId = 0;        // index into the skin catalogue of the equipped skin
    std::vector<bool> hasSkins{true};    // owned flag per skin index; may outgrow the catalogue
    std::int32_t equipBackgroundId = 0;  // index into the background catalogue of the equipped one
    std::vector<bool> hasBackgrounds{true};  // owned flag per background index; may outgrow the catalogue

    friend bool operator==(const SaveData&, const SaveData&) = default;
};

}  // namespace wp
