/*
 * Takes each key from the environment only when its length and characters fit, and judges the two
 * separately, so one misshapen variable does not cost the other key.
 */
#include "platform/sdk/ServiceKeys.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Log.h"

namespace wp {

bool ServiceKeys::IsValidAdAppKey(const std::string& key) {
    return key.size() == 9 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool ServiceKeys::IsValidAttributionKey(const std::string& key) {
    // Nothing is folded to upper case: a single lower-case letter refuses the whole key.
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z');
           });
}

ServiceKeys ServiceKeys::FromEnvironment(Log& log) {
    ServiceKeys keys;
    // getenv gives null only for an unset variable; one set to an empty string gets past this
    // test, fails on its size and is logged as misshapen.
    if (const char* ad = std::getenv(kAdAppKeyVariable)) {
        if (IsValidAdAppKey(ad))
            keys.adAppKey = ad;
        else
            log.Warning(std::string(kAdAppKeyVariable) +
                        " is not 9 lower-case hexadecimal characters; using the placeholder key");
    }
    if (const char* attribution = std::getenv(kAttributionKeyVariable)) {
        if (IsValidAttributionKey(attribution))
            keys.attributionApiKey = attribution;
        else
            log.Warning(std::string(kAttributionKeyVariable) +
                        " is not 32 upper-case letters and digits; using the placeholder key");
    }
    return keys;
}

}  // namespace wp
