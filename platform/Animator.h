// A character's animation state machine, reduced to what the game drives: named triggers.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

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

    // A named pose of one part of the figure: how far the part moves and turns while a trigger's animation
    // plays. The back end draws the figure in it; the game's logic never reads it.
    struct Pose {
        std::string trigger;  // the trigger it answers ("Idle" also covers the time before any trigger)
        std::string part;     // name of the descendant object it moves; "" for the animated object itself
        Vector3 offset{};     // local position change at the full pose, world units
        Vector3 euler{};      // local turn at the full pose, degrees
        float rise = 0.25f;   // seconds from the trigger to the full pose
        float hold = -1;      // seconds the full pose lasts before it eases back over `rise`; < 0: stays
        float swing = 0;      // share of the pose that oscillates, 0 to 1
        float frequency = 0;  // oscillations per second of the swinging share
    };
    // Set by the art: the poses of this figure, any number per trigger and part.
    std::vector<Pose> poses;

    // The change of `part`'s local position and turn (degrees) at game time `now`, from the last trigger and
    // its time. Once the last trigger's poses of the part are over (or it has none), the "Idle" ones play.
    std::pair<Vector3, Vector3> PoseOf(std::string_view part, double now) const {
        std::pair<Vector3, Vector3> out{};
        const std::string last = lastTrigger();
        auto add = [&](std::string_view trigger, double since) {
            bool playing = false;
            for (const Pose& p : poses) {
                if (p.trigger != trigger || p.part != part)
                    continue;
                float t = static_cast<float>(since > 0 ? since : 0);
                float rise = p.rise > 0 ? p.rise : 1e-3f;
                float k = t < rise ? t / rise : 1;
                if (p.hold >= 0 && t > rise + p.hold) {
                    float back = (t - rise - p.hold) / rise;
                    k = back < 1 ? 1 - back : 0;
                }
                if (p.hold < 0 || t < rise * 2 + p.hold)
                    playing = true;
                k = k * k * (3 - 2 * k);
                float amount = k * (1 - p.swing + p.swing * std::sin(2 * kPi * p.frequency * t));
                out.first += p.offset * amount;
                out.second += p.euler * amount;
            }
            return playing;
        };
        double since = count_ ? now - lastTriggerTime : now;
        if (last == "Idle" || !add(last, since)) {
            out = {};
            add("Idle", now);
        }
        return out;
    }

private:
    std::array<std::int32_t, 16> recent_{};
    std::uint64_t count_ = 0;
};

}  // namespace wp
