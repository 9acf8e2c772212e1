// A wall clock that stands still until told to move, so that tests and play scripts can set the day and time.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sdk/WallClock.h"

namespace wp {

class ManualWallClock : public WallClock {
public:
    // `utcOffsetSeconds`: local time minus UTC, in seconds (3600 for one hour east of UTC).
    explicit ManualWallClock(CalendarTime local = {2024, 1, 1, 12, 0, 0}, std::int64_t utcOffsetSeconds = 0);

    void Set(CalendarTime local) { localSeconds_ = local.ToCivilSeconds(); }
    void Advance(std::int64_t seconds) { localSeconds_ += seconds; }
    void SetUtcOffset(std::int64_t seconds) { utcOffset_ = seconds; }

    CalendarTime LocalNow() const override { return CalendarTime::FromCivilSeconds(localSeconds_); }
    CalendarTime UtcNow() const override {
        return CalendarTime::FromCivilSeconds(localSeconds_ - utcOffset_);
    }
    double UnixSeconds() const override { return static_cast<double>(localSeconds_ - utcOffset_); }

private:
    // Read from service threads too (event time stamps), hence atomic.
    std::atomic<std::int64_t> localSeconds_;  // civil seconds of the local time
    std::atomic<std::int64_t> utcOffset_;     // seconds, local minus UTC
};

}  // namespace wp
