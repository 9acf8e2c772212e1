// The game's one way to the analytics service: readiness at start-up, tap and progress events, and the
// remote-configuration fetch at every game-scene start. One instance survives scene loads.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace wp {

class AnalyticsManager : public Component {
public:
    static Ref<AnalyticsManager> instance;

    // Starts a fetch of the remote values (applied when it completes).
    void UpdateRemoteConfig();
    // Reports `eventName` with the parameter "value" = 1; dropped while the service is not ready.
    void SendEvent(const std::string& eventName);

protected:
    // Keeps the first instance across scene loads, destroys later copies, starts the service's readiness check.
    void OnCreated() override;
};

}  // namespace wp
