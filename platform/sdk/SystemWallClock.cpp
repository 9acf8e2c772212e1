/*
 * Reads the system time afresh on each call and keeps no state, so two calls in a row may fall in
 * different seconds.
 */
#include "platform/sdk/SystemWallClock.h"

#include <chrono>
#include <ctime>

namespace wp {

namespace {

CalendarTime FromTm(const std::tm& tm) {
    CalendarTime t;
    // tm counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second reads as the last ordinary one
    return t;
}

}  // namespace

CalendarTime SystemWallClock::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    // Fills the caller's own tm, not the shared buffer of plain localtime.
    localtime_r(&now, &tm);
    return FromTm(tm);
}

CalendarTime SystemWallClock::UtcNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    return FromTm(tm);
}

double SystemWallClock::UnixSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace wp
