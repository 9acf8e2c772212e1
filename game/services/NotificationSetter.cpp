#include "game/services/NotificationSetter.h"

#include <cstdio>

#include "game/flow/Status.h"
#include "game/services/LocalPushNotification.h"
#include "platform/Engine.h"

namespace wp {

void NotificationSetter::OnFocus(bool /*focused: either way*/) {
    SettingPushNotification();
}

void NotificationSetter::SettingPushNotification() {
    Engine& game = engine();
    // The channel, the clearing and the three reminders reach the device's schedule as one change.
    LocalPushNotification::Batch(game, [&] { Rebuild(game); });
}

void NotificationSetter::Rebuild(Engine& game) {
    LocalPushNotification::RegisterChannel(game, kChannelId, kChannelName, kChannelDescription);
    LocalPushNotification::AllClear(game);
    const auto& clock = game.services.wallClock;
    if (!clock) {
        game.log.Warning("notifications: no wall clock; no reminders scheduled");
        return;
    }
    for (int n = 1; n <= 3; ++n) {
        const int m = 10 * n;
        // Every reminder draws anew, so the same row may come twice; from a generator of their own, so that
        // focus changes do not move the game's deals.
        const int i = game.reminderRandom.Range(0, static_cast<int>(titles.size()));
        const CalendarTime now = clock->LocalNow();
        char text[64];
        if (Status::RC_EnableTestPushNotification) {
            const CalendarTime t = now.AddMinutes(m);
            std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", t.year, t.month, t.day, t.hour,
                          t.minute);
        } else {
            const CalendarTime t = now.AddDays(n);
            std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:00", t.year, t.month, t.day, kFireHour,
                          kFireMinute);
        }
        LocalPushNotification::AddSchedule(game, game.catalogue.Get(titles[i]),
                                           game.catalogue.Get(messages[i]), n, text, kChannelId);
    }
}

}  // namespace wp
