/*
 * Drives the notification setter inside a booted game and reads back the schedule it leaves with
 * the local notification service. A change of focus is the trigger: a test starts the service
 * scene, toggles the focus where it needs to, and then looks at the pending list. The expected
 * times hang on the hand-set wall clock, which stands at 8:00 on 5 March 2024 unless a test moves
 * it before Start().
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/flow/Status.h"
#include "game/services/NotificationSetter.h"
#include "tests/game/services/ServiceFixture.h"

namespace wp::test {
namespace {

class NotificationSetterTest : public ServiceFixture {
protected:
    // Toggles the focus instead of setting it, so gains and losses alternate and two calls end
    // where they began. The step of no length runs a frame without moving the game clock.
    void FocusChange() {
        engine().SetFocused(!engine().focused());
        host.Step(0);
    }
    // Keeps the order in which Pending() lists the reminders, so comparing the result with a list
    // checks order and count as well as the times.
    std::vector<CalendarTime> FireTimes() {
        std::vector<CalendarTime> out;
        for (const auto& e : local.notifications->Pending())
            out.push_back(e.notification.fireTime);
        return out;
    }
};

// The schedule taken at a local time, normal and under the remote test switch.
TEST_F(NotificationSetterTest, FireTimesByMode) {
    struct Case {
        const char* name;
        CalendarTime now;
        bool test;
        std::vector<CalendarTime> fire;
    };
    // Normal mode gives 17:51 on the next three days, even at 8:00 when today's 17:51 is still
    // ahead. Test mode drops the seconds and steps by ten minutes: 23:55:42 gives 0:05, 0:15 and
    // 0:25 on the next day.
    const Case cases[] = {
        {"morning: not the same day",
         {2024, 3, 5, 8, 0, 0},
         false,
         {{2024, 3, 6, 17, 51, 0}, {2024, 3, 7, 17, 51, 0}, {2024, 3, 8, 17, 51, 0}}},
        {"after the hour, over a month's end",
         {2024, 2, 28, 19, 0, 0},
         false,
         {{2024, 2, 29, 17, 51, 0}, {2024, 3, 1, 17, 51, 0}, {2024, 3, 2, 17, 51, 0}}},
        {"test mode before midnight",
         {2024, 3, 5, 23, 55, 42},
         true,
         {{2024, 3, 6, 0, 5, 0}, {2024, 3, 6, 0, 15, 0}, {2024, 3, 6, 0, 25, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock and the switch are set before Start(), as the first focus already builds a
        // schedule. The cases share one game, so reminders left from the case before would make
        // the list too long.
        clock->Set(c.now);
        Status::RC_EnableTestPushNotification = c.test;
        Start();
        FocusChange();
        EXPECT_EQ(FireTimes(), c.fire);
        auto pending = local.notifications->Pending();
        for (std::size_t n = 0; n < pending.size(); ++n)
            EXPECT_EQ(pending[n].notification.number, static_cast<int>(n) + 1);
    }
}

// The app gains focus when it is launched, so a session that never loses focus still leaves its reminders.
TEST_F(NotificationSetterTest, TheFirstFocusAfterStartBuildsTheSchedule) {
    Start();
    EXPECT_EQ(FireTimes(), (std::vector<CalendarTime>{
                               {2024, 3, 6, 17, 51, 0}, {2024, 3, 7, 17, 51, 0}, {2024, 3, 8, 17, 51, 0}}));
}

TEST_F(NotificationSetterTest, TenFocusChangesLeaveThreeRemindersFromMatchingRows) {
    Start();
    for (int i = 0; i < 10; ++i)
        FocusChange();
    auto pending = local.notifications->Pending();
    ASSERT_EQ(pending.size(), 3u);
    NotificationSetter setter;
    for (const auto& e : pending) {
        const auto& n = e.notification;
        // The row is found by title and its message must then equal the text, which fails if title
        // and text were drawn from different rows.
        auto row = std::find(setter.titles.begin(), setter.titles.end(), n.title);
        ASSERT_NE(row, setter.titles.end()) << n.title;
        EXPECT_EQ(setter.messages[row - setter.titles.begin()], n.text);
        EXPECT_EQ(n.smallIcon, "icon_48x48");
        EXPECT_EQ(n.largeIcon, "icon_192x192");
        EXPECT_EQ(n.channelId, "push_notification");
    }
    ASSERT_EQ(local.notifications->channels().size(), 1u);
    const auto& channel = local.notifications->channels()[0];
    EXPECT_EQ(channel.name, "Push Notification");
    EXPECT_EQ(channel.description, "Push Notification");
    EXPECT_EQ(channel.importance, NotificationService::Importance::High);
    EXPECT_EQ(channel.lockScreenVisibility, NotificationService::LockScreenVisibility::Private);
    EXPECT_FALSE(channel.canShowBadge || channel.enableLights || channel.enableVibration ||
                 channel.canBypassDnd);
}

// An ad or a trip to another app changes the focus; the next deal must come out the same either way.
TEST_F(NotificationSetterTest, RemindersLeaveTheGamesDrawsAlone) {
    Start();
    // This is a copy of the generator's state. Its next number equals the game's only if the focus
    // changes drew nothing from the game's own generator.
    Random untouched = engine().random;
    for (int i = 0; i < 4; ++i)
        FocusChange();
    ASSERT_EQ(local.notifications->Pending().size(), 3u);
    EXPECT_EQ(engine().random.NextU32(), untouched.NextU32());
}

TEST_F(NotificationSetterTest, TheTestSwitchActsAtTheNextFocusChange) {
    clock->Set({2024, 3, 5, 8, 0, 0});
    Start();
    FocusChange();
    Status::RC_EnableTestPushNotification = true;
    // Turning the switch on leaves the waiting schedule as it was; the next focus change rebuilds
    // it, ten minutes on from 8:00.
    EXPECT_EQ(FireTimes().front(), (CalendarTime{2024, 3, 6, 17, 51, 0}));
    FocusChange();
    EXPECT_EQ(FireTimes().front(), (CalendarTime{2024, 3, 5, 8, 10, 0}));
}

TEST_F(NotificationSetterTest, TheTablesHoldTheTextsByteForByte) {
    NotificationSetter setter;
    EXPECT_EQ(setter.titles[5], "Ready for today\u2019s challenge? \U0001F4AA");
    EXPECT_EQ(setter.messages[8],
              "\U0001F3C0------\U0001F3C0\n\u26BE\uFE0F------\u26BE\uFE0F\n\U0001F3BE------\U0001F3BE");
    EXPECT_EQ(setter.messages[2], "Why do people struggle so mush? \U0001F602");
}

}  // namespace
}  // namespace wp::test
