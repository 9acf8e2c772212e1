// A local service that lives on the game clock (a video that plays for some seconds, a load that takes time).
#pragma once

namespace wp {

class TickingService {
public:
    virtual ~TickingService() = default;
    // Once per frame on the main thread, after the frame's delayed calls; `gameTime` in seconds since start.
    virtual void Tick(double gameTime) = 0;
    // Game time, seconds, of the next tick that will deliver something; negative when nothing is pending. A
    // service that cannot tell says now (0), and the host then runs every frame.
    virtual double NextDue() const { return 0; }
};

}  // namespace wp
