// The game's one way to the analytics, remote-configuration and crash-report services: starts them once per
// run, sends tap and progress events, applies the remote values to the run-time status at every game-scene
// start and records the install's user properties once. One instance survives scene loads.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/sdk/ConfigValue.h"

namespace wp {

class Engine;

class AnalyticsManager : public Component {
public:
    // How the apply step reads a remote key.
    enum class RemoteType { Text, Bool, Double, Int64 };
    struct RemoteKey {
        const char* name;
        const char* defaultText;  // as registered with the service; null: no default is registered
        RemoteType type;
    };
    // The remote keys in the order they are applied (the list beside the fields they fill, in Status.h).
    static const std::vector<RemoteKey>& RemoteKeys();
    // The app's version text, recorded once per install.
    static constexpr const char* kAppVersion = "0.1.0";

    static Ref<AnalyticsManager> instance;

    // True once the remote defaults have been registered; until then no fetch is made. Written by a service
    // completion.
    std::atomic<bool> activatedRC{false};

    // Fetches, activates and applies the remote values; returns at once, the work completes later.
    void UpdateRemoteConfig();
    // Reports `eventName` with the parameter "value" = 1; dropped while the service is not ready.
    void SendEvent(const std::string& eventName);
    // Adds `message` to the crash report's log; dropped while the service is not ready.
    void SendErrorLog(const std::string& message);
    // The remote service's current value for `name` (the static value when there is no service).
    ConfigValue GetRemoteConfigValue(const std::string& name) const;

    // The key of that name, or null.
    static const RemoteKey* FindRemoteKey(const std::string& name);
    // Whether `value` converts to `type` the way the apply step reads it.
    static bool IsValidRemoteValue(RemoteType type, const ConfigValue& value);
    // "yyyyMMdd" of the UTC date now by the engine's wall clock.
    static std::string InstallDate(const Engine& engine);

protected:
    // Keeps the first instance across scene loads, destroys later copies, starts the service's readiness
    // check.
    void OnCreated() override;

private:
    void OnReadiness(int status);
    // Stores the values key by key; false at the first that does not convert (later keys keep old values).
    bool ApplyRemoteValues();
    // The apply step after the values are stored; may run on a service thread.
    void Apply();
};

}  // namespace wp
