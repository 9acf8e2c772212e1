// The wall clock of the machine the game runs on, in its own time zone.
#pragma once

#include "platform/sdk/WallClock.h"

namespace wp {

class SystemWallClock : public WallClock {
public:
    CalendarTime LocalNow() const override;
    CalendarTime UtcNow() const override;
    double UnixSeconds() const override;
};

}  // namespace wp
