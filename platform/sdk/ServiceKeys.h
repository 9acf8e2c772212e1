// The secret keys of the build that the ad-mediation and attribution services are started with. They are
// handed to those services only: never logged, shown, or written to a file.
#pragma once

#include <string>

namespace wp {

class Log;

struct ServiceKeys {
    static constexpr const char* kAdAppKeyVariable = "WARDROBE_PAIRS_AD_APP_KEY";
    static constexpr const char* kAttributionKeyVariable = "WARDROBE_PAIRS_ATTRIBUTION_KEY";
    // Stand-ins of the right shape for builds that were given no keys.
    static constexpr const char* kPlaceholderAdAppKey = "0a0a0a0a0";
    static constexpr const char* kPlaceholderAttributionKey = "PLACEHOLDERKEY000000000000000000";

    std::string adAppKey = kPlaceholderAdAppKey;                 // 9 lower-case hexadecimal characters
    std::string attributionApiKey = kPlaceholderAttributionKey;  // 32 upper-case letters and digits

    // Reads the two environment variables; a variable that is unset keeps the placeholder, one that is set
    // but of the wrong shape is named (not its value) in one log line and the placeholder is used.
    static ServiceKeys FromEnvironment(Log& log);
    static bool IsValidAdAppKey(const std::string& key);
    static bool IsValidAttributionKey(const std::string& key);
};

}  // namespace wp
