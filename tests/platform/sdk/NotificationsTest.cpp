/*
 * Checks the local notification store and the calendar type it uses for fire times. Scheduling,
 * cancelling and registering channels change the store in memory and rewrite a JSON file, which
 * the tests read directly or through a second store on the same path. A manual wall clock decides
 * when a pending notification becomes a displayed one. Refused input and damaged files are
 * followed through the log, where the number of new lines is part of the expected result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/sdk/LocalNotifications.h"
#include "tests/platform/sdk/ServiceTestContext.h"

namespace wp {
namespace {

using Json = nlohmann::json;

class NotificationsTest : public ::testing::Test, protected test::ServiceTestContext {
protected:
    std::filesystem::path file() { return dir.path() / LocalNotifications::kFileName; }
    // Reads the file afresh on each call, so it shows what is stored and not what the object holds
    // in memory. Parsing throws if the file is missing or incomplete, which fails the test.
    Json FileJson() {
        std::ifstream in(file());
        return Json::parse(in);
    }
    static NotificationService::Channel Channel() {
        NotificationService::Channel c;
        c.id = "push_notification";
        c.name = "Push Notification";
        c.description = "Push Notification";
        c.importance = NotificationService::Importance::High;
        c.lockScreenVisibility = NotificationService::LockScreenVisibility::Private;
        return c;
    }
    // The channel named here must match the id in Channel(), because Schedule() refuses a channel
    // that isn't registered. The number is what tells one reminder from another in the tests.
    static NotificationService::Notification Reminder(int number, CalendarTime at) {
        return {"🆘 Help Me! 🆘", "line one\nline two", "icon_48x48", "icon_192x192", at,
                number,         "push_notification"};
    }
};

TEST_F(NotificationsTest, ScheduleIsWrittenForAPersonAndCancelEmptiesIt) {
    LocalNotifications notifications(file(), context());
    notifications.RegisterChannel(Channel());
    // Scheduled from the latest to the earliest, so ids and fire times run in opposite directions.
    // Number 1 is scheduled last and gets id 3, but it fires after one day and so stands first in
    // the file.
    for (int n = 3; n >= 1; --n)
        notifications.Schedule(Reminder(n, wallClock.LocalNow().AddDays(n)));

    const Json j = FileJson();
    ASSERT_EQ(j["pending"].size(), 3u);
    EXPECT_EQ(j["pending"][0], (Json{{"id", 3},
                                     {"channel", "push_notification"},
                                     {"fireTime", "2024/03/10 08:00:00"},
                                     {"number", 1},
                                     {"title", "🆘 Help Me! 🆘"},
                                     {"text", "line one\nline two"},
                                     {"smallIcon", "icon_48x48"},
                                     {"largeIcon", "icon_192x192"}}))
        << "in fire-time order, texts as given";
    EXPECT_EQ(j["channels"][0]["importance"], "high");
    EXPECT_EQ(j["channels"][0]["lockScreenVisibility"], "private");

    notifications.CancelAllScheduled();
    EXPECT_TRUE(FileJson()["pending"].empty());
    EXPECT_TRUE(notifications.Pending().empty());
    EXPECT_EQ(FileJson()["channels"].size(), 1u) << "channels stay registered";
}

TEST_F(NotificationsTest, DueNotificationsAreShownUntilCleared) {
    LocalNotifications notifications(file(), context());
    notifications.RegisterChannel(Channel());
    notifications.Schedule(Reminder(1, wallClock.LocalNow().AddMinutes(10)));
    notifications.Schedule(Reminder(2, wallClock.LocalNow().AddMinutes(20)));
    // Fifteen minutes lies between the two fire times of ten and twenty minutes, so exactly one
    // reminder has become due.
    wallClock.Advance(15 * 60);
    EXPECT_EQ(notifications.Pending().size(), 1u);
    ASSERT_EQ(notifications.Displayed().size(), 1u);
    EXPECT_EQ(notifications.Displayed()[0].notification.number, 1);
    // The reminder still pending is cancelled here, while the one already shown stays until
    // CancelAllDisplayed(). The two lists are emptied independently.
    notifications.CancelAllScheduled();
    EXPECT_EQ(notifications.Displayed().size(), 1u) << "cancelling the schedule leaves what is shown";
    notifications.CancelAllDisplayed();
    EXPECT_TRUE(notifications.Displayed().empty());
    EXPECT_TRUE(FileJson()["displayed"].empty());
}

TEST_F(NotificationsTest, ABatchIsStoredOnceWhenItEnds) {
    LocalNotifications notifications(file(), context());
    notifications.RegisterChannel(Channel());
    notifications.Schedule(Reminder(1, wallClock.LocalNow().AddDays(1)));
    // The inner batch ends before the file is read, so this also shows that only the end of the
    // outermost batch writes.
    notifications.Batch([&] {
        notifications.CancelAllScheduled();
        notifications.CancelAllDisplayed();
        notifications.Batch([&] {
            notifications.Schedule(Reminder(2, wallClock.LocalNow().AddDays(2)));
            notifications.Schedule(Reminder(3, wallClock.LocalNow().AddDays(3)));
        });
        EXPECT_EQ(notifications.Pending().size(), 2u) << "changed in memory at once";
        const Json during = FileJson();
        ASSERT_EQ(during["pending"].size(), 1u)
            << "the file keeps the old schedule until the outer batch ends";
        EXPECT_EQ(during["pending"][0]["number"], 1);
    });
    const Json after = FileJson();
    ASSERT_EQ(after["pending"].size(), 2u);
    EXPECT_EQ(after["pending"][0]["number"], 2);
    EXPECT_EQ(after["pending"][1]["number"], 3);

    // Changes made before a failure are stored all the same.
    EXPECT_THROW(notifications.Batch([&] {
        notifications.CancelAllScheduled();
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_TRUE(FileJson()["pending"].empty());
    EXPECT_TRUE(LocalNotifications(file(), context()).Pending().empty());
}

TEST_F(NotificationsTest, ScheduleSurvivesARestartAndIdsStayUnique) {
    int first;
    {
        LocalNotifications notifications(file(), context());
        notifications.RegisterChannel(Channel());
        // Keeps the id from before the restart. The reopened store must give out a higher one, so
        // a new reminder can't share an id with a restored one.
        first = notifications.Schedule(Reminder(1, wallClock.LocalNow().AddDays(1)));
    }
    LocalNotifications reopened(file(), context());
    ASSERT_EQ(reopened.Pending().size(), 1u);
    EXPECT_EQ(reopened.Pending()[0].notification, Reminder(1, wallClock.LocalNow().AddDays(1)));
    EXPECT_EQ(reopened.channels(), (std::vector<NotificationService::Channel>{Channel()}));
    EXPECT_GT(reopened.Schedule(Reminder(2, wallClock.LocalNow().AddDays(2))), first);
}

TEST_F(NotificationsTest, BadInputIsLoggedAndRefused) {
    { std::ofstream(file()) << R"({"pending": [{"id": 1, "channel": "x", "fireTime": "tomorrow"}]})"; }
    // The file written just above lacks a valid fire time. Loading it costs one log line and
    // leaves the store empty, without channels.
    auto before = log.count();
    LocalNotifications notifications(file(), context());
    EXPECT_EQ(log.LinesSince(before).size(), 1u) << "a malformed file";
    EXPECT_TRUE(notifications.Pending().empty());

    before = log.count();
    EXPECT_EQ(notifications.Schedule(Reminder(1, wallClock.LocalNow().AddDays(1))), -1) << "unknown channel";
    notifications.RegisterChannel(Channel());
    // 2023 is not a leap year, so 29 February does not exist. The channel is registered by now,
    // which leaves the date as the reason for the refusal.
    EXPECT_EQ(notifications.Schedule(Reminder(1, {2023, 2, 29, 17, 51, 0})), -1) << "no such date";
    // The third line comes from RegisterChannel(): it is the first change that has to rewrite the
    // file, so the damaged one is moved away at that point and not while loading.
    EXPECT_EQ(log.LinesSince(before).size(), 3u) << "two refusals, and the damaged file moved aside";
    EXPECT_TRUE(notifications.Pending().empty());
}

TEST_F(NotificationsTest, DamagedFileIsKeptAsideBeforeTheFirstRewrite) {
    // Numbers that are no whole numbers of the right size would otherwise be converted blindly.
    const char* entry = R"({"channel": "push_notification", "fireTime": "2024/03/10 17:51:00", )";
    // The shared fragment ends after a comma, and each case completes it with its own id. The
    // values are one far beyond any int, the largest 32-bit int, zero, and a valid id with a
    // fractional number. The last two cases are a vibration entry that is too large and a text
    // that breaks off inside an array.
    for (const std::string& damaged :
         {std::string(R"({"pending": [)") + entry + R"("id": 1e300}]})",
          std::string(R"({"pending": [)") + entry + R"("id": 2147483647}]})",
          std::string(R"({"pending": [)") + entry + R"("id": 0}]})",
          std::string(R"({"pending": [)") + entry + R"("id": 1, "number": 4.5}]})",
          std::string(R"({"channels": [{"id": "c", "vibrationPattern": [1e300]}]})"), std::string("{\"pending\": [")}) {
        SCOPED_TRACE(damaged);
        // Each case gets its own folder, so the search for files set aside can't find one left by
        // an earlier case.
        TempFolder folder;
        const std::filesystem::path path = folder.path() / LocalNotifications::kFileName;
        { std::ofstream(path) << damaged; }
        const auto before = log.count();
        LocalNotifications notifications(path, context());
        EXPECT_TRUE(notifications.Pending().empty());
        EXPECT_EQ(log.LinesSince(before).size(), 1u) << "one line for the damaged file";
        // Loading alone leaves the damaged file where it is. This first change triggers the
        // rewrite, and with it the move and the second log line.
        notifications.RegisterChannel(Channel());

        std::vector<std::filesystem::path> aside;
        for (const auto& e : std::filesystem::directory_iterator(folder.path()))
            if (e.path().filename() != LocalNotifications::kFileName)
                aside.push_back(e.path());
        ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept beside the new one";
        std::ifstream in(aside[0]);
        // Compared byte for byte: the file is set aside as it was, without being parsed and
        // written again.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
        EXPECT_EQ(log.LinesSince(before).size(), 2u) << "and one line says where";
        EXPECT_EQ(LocalNotifications(path, context()).channels().size(), 1u) << "the new file is whole";
    }
}

// Parsing accepts months, days and hours of one digit but refuses impossible dates, hour 24, a
// missing time, other separators, trailing characters and a year of five digits. A refused text
// gives no value at all, not a corrected date.
TEST(CalendarTimeTest, ParseFormatAndCivilArithmetic) {
    EXPECT_EQ(CalendarTime::Parse("2024/03/09 23:55:42"), (CalendarTime{2024, 3, 9, 23, 55, 42}));
    EXPECT_EQ(CalendarTime::Parse("2024/3/9 7:05:00"), (CalendarTime{2024, 3, 9, 7, 5, 0}));
    for (const char* bad : {"2023/02/29 10:00:00", "2024/13/01 10:00:00", "2024/01/01 24:00:00", "2024/01/01",
                            "2024-01-01 10:00:00", "2024/01/01 10:00:00 ", "", "20240/01/01 10:00:00"})
        EXPECT_EQ(CalendarTime::Parse(bad), std::nullopt) << '"' << bad << '"';

    const CalendarTime lateEvening{2024, 12, 31, 23, 55, 42};
    // Ten minutes after 23:55:42 is 00:05:42, and the carry runs through day, month and year, from
    // 2024/12/31 to 2025/01/01.
    EXPECT_EQ(lateEvening.AddMinutes(10).Format(), "2025/01/01 00:05:42");
    EXPECT_EQ((CalendarTime{2024, 2, 28, 17, 51, 0}).AddDays(1).Format(), "2024/02/29 17:51:00");
    // Steps from one second before the Unix epoch onto it, where a count of seconds since 1970
    // goes from -1 to 0. Rounding towards zero would give a wrong day for the negative side.
    EXPECT_EQ((CalendarTime{1969, 12, 31, 23, 59, 59}).AddSeconds(1).Format(), "1970/01/01 00:00:00");
    EXPECT_EQ(CalendarTime::Parse(lateEvening.Format()), lateEvening);
}

}  // namespace
}  // namespace wp
