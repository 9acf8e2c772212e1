// The device's local-notification service: channels, notifications scheduled for a local date and time, and
// clearing what is pending or shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/CalendarTime.h"

namespace wp {

class NotificationService {
public:
    enum class Importance { None, Low, Default, High };
    enum class LockScreenVisibility { Public, Private, Secret };

    struct Channel {
        std::string id;
        std::string name;
        std::string description;
        Importance importance = Importance::Default;
        bool canBypassDnd = false;
        bool canShowBadge = false;
        bool enableLights = false;
        bool enableVibration = false;
        std::vector<long> vibrationPattern;  // milliseconds, off/on alternating; empty: none
        LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Public;
        friend bool operator==(const Channel&, const Channel&) = default;
    };

    struct Notification {
        std::string title;
        std::string text;
        std::string smallIcon;  // name of an icon resource of the app
        std::string largeIcon;
        CalendarTime fireTime;  // local date and time
        int number = 0;         // badge count
        std::string channelId;
        friend bool operator==(const Notification&, const Notification&) = default;
    };

    virtual ~NotificationService() = default;

    // Registers or updates the channel with this id.
    virtual void RegisterChannel(const Channel& channel) = 0;
    // The new notification's id, or -1 (with one log line) when its channel is unknown or its time invalid.
    virtual int Schedule(const Notification& notification) = 0;
    virtual void CancelAllScheduled() = 0;
    // Removes the notifications already shown.
    virtual void CancelAllDisplayed() = 0;
    // Runs `changes` (calls on this service) as one change: a service that keeps its schedule in storage
    // stores it once, when they are done, so that no reader meets a schedule half rebuilt. Batches nest.
    virtual void Batch(const std::function<void()>& changes) { changes(); }
};

}  // namespace wp
