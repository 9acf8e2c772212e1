// The outside services the game reaches, as the app hands them to the engine at start-up. Any of them may be
// missing (null); the game's managers treat a missing service as one that is not ready.
#pragma once

#include <memory>
#include <vector>

#include "platform/sdk/AdMediationService.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/AttributionService.h"
#include "platform/sdk/CrashReportService.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/RemoteConfigService.h"
#include "platform/sdk/ServiceKeys.h"
#include "platform/sdk/SocialService.h"
#include "platform/sdk/StoreReviewService.h"
#include "platform/sdk/TickingService.h"
#include "platform/sdk/VibrationService.h"
#include "platform/sdk/WallClock.h"

namespace wp {

struct Services {
    ServiceKeys keys;
    // First, so that it goes last: the other services read it.
    std::shared_ptr<WallClock> wallClock;
    std::shared_ptr<AnalyticsService> analytics;
    std::shared_ptr<CrashReportService> crashReport;
    std::shared_ptr<RemoteConfigService> remoteConfig;
    std::shared_ptr<AdMediationService> ads;
    std::shared_ptr<AttributionService> attribution;
    std::shared_ptr<SocialService> social;
    std::shared_ptr<StoreReviewService> storeReview;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<VibrationService> vibration;
    // The services that live on the game clock.
    std::vector<std::shared_ptr<TickingService>> ticking;

    // Once per frame, on the main thread, after the frame's delayed calls, also while paused.
    void Tick(double realTime) {
        for (auto& service : ticking)
            if (service)
                service->Tick(realTime);
    }
};

}  // namespace wp
