// A local (or UTC) calendar date and time to the second, as the notification schedule and the daily bonus
// read and write it; arithmetic is civil (no daylight-saving shifts), like the device's own date-time type.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

struct CalendarTime {
    int year = 1970;
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59

    // Seconds since 1970-01-01 00:00:00 of the same calendar (no time zone applied).
    std::int64_t ToCivilSeconds() const;
    static CalendarTime FromCivilSeconds(std::int64_t seconds);

    CalendarTime AddSeconds(std::int64_t seconds) const {
        return FromCivilSeconds(ToCivilSeconds() + seconds);
    }
    CalendarTime AddMinutes(std::int64_t minutes) const { return AddSeconds(minutes * 60); }
    CalendarTime AddDays(std::int64_t days) const { return AddSeconds(days * 86400); }

    // "yyyy/MM/dd HH:mm:ss", the form the notification schedule is given in.
    std::string Format() const;
    // Reads "yyyy/MM/dd HH:mm:ss" (one- or two-digit fields accepted); empty for anything else, including
    // dates that do not exist such as 2023/02/29.
    static std::optional<CalendarTime> Parse(std::string_view text);

    bool IsValid() const;
    friend bool operator==(const CalendarTime&, const CalendarTime&) = default;
};

}  // namespace wp
