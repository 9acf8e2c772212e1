// A character's animation state machine, reduced to what the game drives: named triggers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace wp {

class Animator : public Component {
public:
    // The identifier of an animation parameter name (32-bit FNV-1a); the same on every run.
    static std::int32_t StringToHash(std::string_view name);

    // The trigger names this state machine knows, set by the scene set-up.
    std::vector<std::string> triggers;

    void SetTrigger(std::int32_t id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }

    // The last trigger fired, by name ("" before any; "#<id>" for an id this machine does not know).
    std::string lastTrigger() const;
    std::int32_t lastTriggerId() const { return count_ ? recent_[(count_ - 1) % recent_.size()] : 0; }
    std::uint64_t triggerCount() const { return count_; }
    // Game time at which the last trigger fired; the back end poses the figure from it.
    double lastTriggerTime = 0;

private:
    std::array<std::int32_t, 16> recent_{};
    std::uint64_t count_ = 0;
};

}  // namespace wp
