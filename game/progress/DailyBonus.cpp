/*
 * Decides by comparing text: Today formats the local date, IsAvailable compares it with the day in
 * the save record, and MarkEarned writes the same format back. Both sides must keep that one
 * format, or a collected day would no longer match.
 */
#include "game/progress/DailyBonus.h"

#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"

namespace wp {

bool DailyBonus::Today(const Engine& engine, Day& out) {
    out[0] = '\0';
    if (!engine.services.wallClock)
        return false;
    const CalendarTime now = engine.services.wallClock->LocalNow();
    // Written into a fixed buffer by hand: the check runs every frame and must not allocate.
    auto digits = [&out](std::size_t at, int value, int count) {
        // Digits are written from the right and padded with zeros: month 3 puts '3' at index 6,
        // then '0' at index 5.
        value = value < 0 ? 0 : value;
        for (int k = count - 1; k >= 0; --k, value /= 10)
            out[at + static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
    };
    digits(0, now.year, 4);
    out[4] = '/';
    digits(5, now.month, 2);
    out[7] = '/';
    digits(8, now.day, 2);
    out[10] = '\0';
    return true;
}

bool DailyBonus::IsAvailable(const Engine& engine) {
    if (!SaveDataManager::saveData)
        return false;
    Day today;
    if (!Today(engine, today))
        return false;
    return SaveDataManager::saveData->dailyBonusEarnedDate != View(today);
}

void DailyBonus::MarkEarned(const Engine& engine) {
    Day today;
    if (SaveDataManager::saveData && Today(engine, today))
        SaveDataManager::saveData->dailyBonusEarnedDate = std::string(View(today));
}

}  // namespace wp
