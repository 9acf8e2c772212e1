// What a local service needs from the running game: the main-thread queue its completions go through, the
// log its few lines go to, the game clock for time stamps and the wall clock.
#pragma once

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/sdk/WallClock.h"

namespace wp {

struct ServiceContext {
    MainThreadQueue& mainThread;
    Log& log;
    const WallClock& wallClock;
    // Read on the main thread only; null outside a running game (a QA tool reading the records).
    const Clock* gameClock = nullptr;

    double gameTime() const { return gameClock ? gameClock->time : 0.0; }
};

}  // namespace wp
