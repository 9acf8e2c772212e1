// The remote-configuration service: defaults set by the game, values fetched from a server, activated as a
// whole and read by key.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/ConfigValue.h"

namespace wp {

class RemoteConfigService {
public:
    enum class FetchStatus { Succeeded, Failed, Cancelled };

    // A default as the game registers it; numbers and booleans are kept as their text.
    struct Default {
        std::string key;
        std::string text;
    };

    virtual ~RemoteConfigService() = default;

    // Registers the defaults (replacing earlier ones); `done` runs later on the main thread.
    virtual void SetDefaults(std::vector<Default> defaults, std::function<void()> done) = 0;
    // Fetches the server's values without activating them; values cached for less than
    // `cacheExpirationSeconds` may be reused (0: always ask). `done` runs later on the main thread.
    virtual void Fetch(double cacheExpirationSeconds, std::function<void(FetchStatus)> done) = 0;
    // Makes the last fetched values the ones GetValue reads; `done(changed)` runs later on the main thread.
    virtual void Activate(std::function<void(bool)> done) = 0;
    // The activated server value, else the default, else the static value.
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace wp
