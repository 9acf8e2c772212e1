#include "game/services/AnalyticsManager.h"

#include "game/flow/Status.h"
#include "platform/Engine.h"

namespace wp {

Ref<AnalyticsManager> AnalyticsManager::instance;

void AnalyticsManager::OnCreated() {
    if (instance) {
        engine().Destroy(sceneObject());
        return;
    }
    instance = Ref<AnalyticsManager>(this);
    engine().KeepAcrossLoads(sceneObject());
    if (auto& analytics = engine().services.analytics) {
        // The completion may arrive on a service thread; it writes one atomic flag.
        analytics->CheckReadiness([](AnalyticsService::Readiness status) {
            Status::isAnalyticsInitialized = status == AnalyticsService::Readiness::Ready;
        });
    }
}

// The remote values are applied with the services; until then the run-time defaults stay in force.
void AnalyticsManager::UpdateRemoteConfig() {}

void AnalyticsManager::SendEvent(const std::string& eventName) {
    auto& analytics = engine().services.analytics;
    if (!Status::isAnalyticsInitialized || !analytics)
        return;
    analytics->LogEvent(eventName, {{"value", std::int64_t{1}}});
}

}  // namespace wp
