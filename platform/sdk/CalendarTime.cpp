/*
 * Converts calendar fields to and from a count of seconds since 1970, using the day arithmetic of
 * <chrono>, and reads and writes the text form. Parse checks its result with IsValid, while
 * ToCivilSeconds takes the fields as they are, so values filled in by hand should be checked
 * first.
 */
#include "platform/sdk/CalendarTime.h"

#include <charconv>
#include <chrono>
#include <cstdio>

namespace wp {

namespace {

constexpr std::int64_t kDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    // Integer division rounds toward zero, so one is taken off when the signs differ and a
    // remainder is left. For -1 second this gives day -1 and not day 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

bool CalendarTime::IsValid() const {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                             std::chrono::day{static_cast<unsigned>(day)}};
    return ymd.ok() && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

std::int64_t CalendarTime::ToCivilSeconds() const {
    using namespace std::chrono;
    const sys_days days{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                        std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<std::int64_t>(days.time_since_epoch().count()) * kDay + hour * 3600 + minute * 60 +
           second;
}

CalendarTime CalendarTime::FromCivilSeconds(std::int64_t seconds) {
    using namespace std::chrono;
    const std::int64_t dayCount = FloorDiv(seconds, kDay);
    // Lies in 0 to 86399 even before 1970 thanks to the floor: -1 - (-1 * 86400) = 86399, which
    // reads as 1969/12/31 23:59:59.
    const std::int64_t inDay = seconds - dayCount * kDay;
    const year_month_day ymd{sys_days{std::chrono::days{dayCount}}};
    CalendarTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(inDay / 3600);
    t.minute = static_cast<int>(inDay / 60 % 60);
    t.second = static_cast<int>(inDay % 60);
    return t;
}

std::string CalendarTime::Format() const {
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

std::optional<CalendarTime> CalendarTime::Parse(std::string_view text) {
    // Fields and the separator that must follow each one.
    int* fields[6];
    CalendarTime t;
    fields[0] = &t.year;
    fields[1] = &t.month;
    fields[2] = &t.day;
    fields[3] = &t.hour;
    fields[4] = &t.minute;
    fields[5] = &t.second;
    const char separators[6] = {'/', '/', ' ', ':', ':', '\0'};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 6; ++i) {
        const char* start = p;
        auto [next, ec] = std::from_chars(p, end, *fields[i]);
        // The year may have up to four characters and the other fields two. from_chars accepts a
        // minus sign, hence the test for negative values, but it skips no blanks.
        if (ec != std::errc() || next == start || next - start > (i == 0 ? 4 : 2) || *fields[i] < 0)
            return {};
        p = next;
        if (separators[i] != '\0') {
            if (p == end || *p != separators[i])
                return {};
            ++p;
        }
    }
    // Text left over after the seconds fails, as does a well-formed date or time out of range.
    if (p != end || !t.IsValid())
        return {};
    return t;
}

}  // namespace wp
