// What a local service needs, stood up on its own for a test: a main-thread queue, a log, clocks, a
// directory.
#pragma once

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/TempFolder.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/sdk/ServiceContext.h"

namespace wp::test {

struct ServiceTestContext {
    TempFolder dir;
    MainThreadQueue mainThread;
    Log log;
    Clock clock;
    ManualWallClock wallClock{{2024, 3, 9, 8, 0, 0}, 3600};

    ServiceContext context() { return {mainThread, log, wallClock, &clock}; }
};

}  // namespace wp::test
