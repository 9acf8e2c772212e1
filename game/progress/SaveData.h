// The player's persisted progress: level counts, coins, purchases and equipped items, as one plain record
// whose fields, in declaration order, are the members of the save file in file order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wp {

// Every member of the save file, each written once, in file order:
//   X(type, name, value in a new game, what SaveDataManager::Init does with it: Reset or Kept).
// This list drives the fields below, reading, writing, repair reporting, the state dump and the new game; a new
// member is one line here. The types carry the rules a stored value must meet to be kept:
//   bool; std::int32_t, 0 or more (each is a count or an index); Text, at most kMaxTextBytes; LevelLog, whole
//   numbers 0 or more, the latest kMaxLevelLog kept; OwnedList, flags by item index, at most kMaxOwned.
// clang-format off
#define WP_SAVE_DATA_MEMBERS(X)                                                                                  \
    X(bool, isFirstTime, true, Reset)           /* the first-install user properties are still to be sent */   \
    X(Text, dailyBonusEarnedDate, {}, Kept)     /* reserved; carried through every load and save unchanged */  \
    X(std::int32_t, achievedLevel, 0, Reset)    /* normal levels completed or skipped; 0-based current level */ \
    X(std::int32_t, coins, 0, Reset)            /* coin balance */                                             \
    X(LevelLog, achievedLevelLog, {}, Kept)     /* catalogue numbers of the latest completions, oldest first */ \
    X(std::int32_t, randomLevel, FirstRandomLevel(), Kept) /* level played once achievedLevel is past the catalogue */ \
    X(bool, isHardLevel, false, Reset)          /* a hard level is the current level */                        \
    X(std::int32_t, achievedHardLevel, 0, Reset) /* hard levels completed or skipped */                        \
    X(std::int32_t, equipSkinId, 0, Reset)      /* index into the skin catalogue of the equipped skin */       \
    X(OwnedList, hasSkins, {true}, Kept)        /* owned flag per skin index; may outgrow the catalogue */      \
    X(std::int32_t, equipBackgroundId, 0, Reset) /* index into the background catalogue of the equipped one */ \
    X(OwnedList, hasBackgrounds, {true}, Kept)  /* owned flag per background index; may outgrow the catalogue */
// clang-format on

class SaveData {
public:
    using Text = std::string;
    using LevelLog = std::vector<std::int32_t>;
    using OwnedList = std::vector<bool>;
    enum InitRule { Reset, Kept };

    static constexpr std::size_t kMaxTextBytes = 256;  // the reserved date; longer is not a date
    static constexpr std::size_t kMaxLevelLog = 10;    // completions that the random-level draw avoids
    static constexpr std::size_t kMaxOwned = 4096;     // owned flags per list; catalogues are far smaller

    // A new game: every count 0, the owned lists holding only item 0 (owned), randomLevel at the tuning
    // record's startRandomLevelRange. Reads the tuning record, which must be loaded first.
    SaveData() = default;

#define WP_SAVE_DATA_FIELD(type, name, fresh, init) type name = fresh;
    WP_SAVE_DATA_MEMBERS(WP_SAVE_DATA_FIELD)
#undef WP_SAVE_DATA_FIELD

#define WP_SAVE_DATA_COUNT(type, name, fresh, init) +1
    static constexpr std::size_t kMemberCount = 0 WP_SAVE_DATA_MEMBERS(WP_SAVE_DATA_COUNT);
#undef WP_SAVE_DATA_COUNT

    friend bool operator==(const SaveData&, const SaveData&) = default;

private:
    // The tuning record's startRandomLevelRange.
    static std::int32_t FirstRandomLevel();
};

}  // namespace wp
