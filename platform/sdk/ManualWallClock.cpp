/*
 * Starts the clock from a calendar time converted to civil seconds.
 */
#include "platform/sdk/ManualWallClock.h"

namespace wp {

ManualWallClock::ManualWallClock(CalendarTime local, std::int64_t utcOffsetSeconds)
    : localSeconds_(local.ToCivilSeconds()), utcOffset_(utcOffsetSeconds) {}

}  // namespace wp
