/*
 * Turns the game's notification requests into calls on the engine's notification service, keeping
 * no state between them. Without a service, registering, clearing and scheduling do nothing, while
 * Batch still runs its changes. The id given to RegisterChannel is the one AddSchedule passes on
 * to name a notification's channel.
 */
#include "game/services/LocalPushNotification.h"

#include "platform/Engine.h"

namespace wp {

void LocalPushNotification::RegisterChannel(Engine& engine, const std::string& cannelId,
                                            const std::string& title, const std::string& description) {
    auto& service = engine.services.notifications;
    if (!service)
        return;
    NotificationService::Channel channel;
    channel.id = cannelId;
    channel.name = title;
    channel.description = description;
    channel.importance = NotificationService::Importance::High;
    channel.canBypassDnd = false;
    channel.canShowBadge = false;
    channel.enableLights = false;
    channel.enableVibration = false;
    channel.lockScreenVisibility = NotificationService::LockScreenVisibility::Private;
    service->RegisterChannel(channel);
}

void LocalPushNotification::AllClear(Engine& engine) {
    auto& service = engine.services.notifications;
    if (!service)
        return;
    // Two calls because notifications still waiting to fire and those already on display are
    // cancelled separately.
    service->CancelAllScheduled();
    service->CancelAllDisplayed();
}

// Without a service the callback is called directly, so any other work it does still happens.
void LocalPushNotification::Batch(Engine& engine, const std::function<void()>& changes) {
    if (auto& service = engine.services.notifications)
        service->Batch(changes);
    else
        changes();
}

void LocalPushNotification::AddSchedule(Engine& engine, const std::string& title, const std::string& message,
                                        int badgeNumber, const std::string& fireDateString,
                                        const std::string& cannelId) {
    auto& service = engine.services.notifications;
    if (!service)
        return;
    auto fireTime = CalendarTime::Parse(fireDateString);
    // Must come before fireTime is dereferenced below; text that does not parse ends in a warning,
    // with nothing scheduled.
    if (!fireTime) {
        engine.log.Warning("notifications: \"" + fireDateString + "\" is not a date and time; not scheduled");
        return;
    }
    NotificationService::Notification n;
    n.title = title;
    n.text = message;
    n.smallIcon = kSmallIcon;
    n.largeIcon = kLargeIcon;
    n.fireTime = *fireTime;
    n.number = badgeNumber;
    n.channelId = cannelId;
    service->Schedule(n);
}

}  // namespace wp
