// The game's thin wrapper over the device's local-notification service: the reminder channel, clearing
// everything of the app, and one notification at a local date and time given as text.
#pragma once

#include <functional>
#include <string>

namespace wp {

class Engine;

class LocalPushNotification {
public:
    static constexpr const char* kSmallIcon = "icon_48x48";
    static constexpr const char* kLargeIcon = "icon_192x192";

    // Registers the channel with importance high, and no badge, lights, vibration or do-not-disturb bypass.
    static void RegisterChannel(Engine& engine, const std::string& cannelId, const std::string& title,
                                const std::string& description);
    // Cancels everything scheduled, then removes what is already shown.
    static void AllClear(Engine& engine);
    // `fireDateString` is local time as "yyyy/MM/dd HH:mm:ss"; a text that is no such date is logged and
    // nothing is scheduled.
    static void AddSchedule(Engine& engine, const std::string& title, const std::string& message,
                            int badgeNumber, const std::string& fireDateString, const std::string& cannelId);
    // Runs `changes` (calls of the above) as one change of the device's schedule: stored once, whole.
    static void Batch(Engine& engine, const std::function<void()>& changes);
};

}  // namespace wp
