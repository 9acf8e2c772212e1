// The once-a-day rule of the daily bonus: the bonus can be collected when the local calendar day of the
// device's clock differs from the day stored in the save record as the last collection.
#pragma once

#include <array>
#include <string_view>

namespace wp {

class Engine;

class DailyBonus {
public:
    // "yyyy/MM/dd" and its terminator.
    using Day = std::array<char, 11>;

    // Today's local date as "yyyy/MM/dd" into `out`; false (out left empty) when the engine has no wall
    // clock.
    static bool Today(const Engine& engine, Day& out);
    // True when a save record is loaded, the day is known and the stored day of the last collection is not
    // today. Any other stored text (empty, another day, something unreadable) counts as not collected today.
    static bool IsAvailable(const Engine& engine);
    // Stores today as the day of the last collection in the live record (the caller saves).
    static void MarkEarned(const Engine& engine);

    static std::string_view View(const Day& day) { return std::string_view(day.data()); }
};

}  // namespace wp
