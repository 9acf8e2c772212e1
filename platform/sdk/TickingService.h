// A local service that plays out over time (a video that plays for some seconds, a load that takes time). It
// lives on the real clock (Clock::realTime), which runs on while the game is paused: an ad that pauses the
// game still ends.
#pragma once

namespace wp {

class TickingService {
public:
    virtual ~TickingService() = default;
    // Once per frame on the main thread, after the frame's delayed calls, paused or not; `realTime` in
    // seconds since start, pauses included.
    virtual void Tick(double realTime) = 0;
    // Real time, seconds, of the next tick that will deliver something; negative when nothing is pending. A
    // service that cannot tell says now (0), and the host then runs every frame.
    virtual double NextDue() const { return 0; }
};

}  // namespace wp
