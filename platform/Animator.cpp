/*
 * Turns trigger names into hashes, keeps fired ones in a ring and finds the last name again by
 * hashing the known triggers.
 */
#include "platform/Animator.h"

#include "platform/Engine.h"

namespace wp {

std::int32_t Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

void Animator::SetTrigger(std::int32_t id) {
    // The count picks the slot before it grows: the 17th trigger (count 16) overwrites slot 0.
    recent_[count_ % recent_.size()] = id;
    ++count_;
    lastTriggerTime = engine().clock.time;
}

std::string Animator::lastTrigger() const {
    if (!count_) return "";
    std::int32_t id = lastTriggerId();
    for (const auto& t : triggers)
        if (StringToHash(t) == id) return t;
    std::string unknown = std::to_string(id);
    unknown.insert(unknown.begin(), '#');
    return unknown;
}

}  // namespace wp
