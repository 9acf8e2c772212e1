// The device's calendar clock, for the few things that follow real days (reminder times, the daily bonus,
// the install date); scene timing never reads it.
#pragma once

#include <cstdint>

#include "platform/sdk/CalendarTime.h"

namespace wp {

class WallClock {
public:
    virtual ~WallClock() = default;
    // Local date and time now, to the second.
    virtual CalendarTime LocalNow() const = 0;
    // Date and time now in UTC, to the second.
    virtual CalendarTime UtcNow() const = 0;
    // Seconds since 1970-01-01 00:00:00 UTC, with a fraction.
    virtual double UnixSeconds() const = 0;
};

}  // namespace wp
