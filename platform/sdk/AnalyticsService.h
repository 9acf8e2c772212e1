// The analytics service the game reports taps, progress, ad revenue and install facts to.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace wp {

class AnalyticsService {
public:
    // Outcome of the start-up check of what the service needs on the device.
    enum class Readiness { Ready, Disabled, Missing, Unavailable };

    using Value = std::variant<std::string, std::int64_t, double>;
    struct Parameter {
        std::string name;
        Value value;
        friend bool operator==(const Parameter&, const Parameter&) = default;
    };

    virtual ~AnalyticsService() = default;

    // Checks (and where it can, repairs) the service's dependencies; `done` runs later on the main thread.
    virtual void CheckReadiness(std::function<void(Readiness)> done) = 0;
    // While off, events and user properties are not recorded.
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;

    static const char* ToString(Readiness status) {
        switch (status) {
            case Readiness::Ready:
                return "Ready";
            case Readiness::Disabled:
                return "Disabled";
            case Readiness::Missing:
                return "Missing";
            case Readiness::Unavailable:
                break;
        }
        return "Unavailable";
    }
};

}  // namespace wp
