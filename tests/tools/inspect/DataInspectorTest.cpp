// The QA commands on a data folder that holds what no game of ours wrote: they answer with one line, never
// abort, and never change the folder they look at.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "tests/platform/sdk/ServiceTestContext.h"
#include "tools/inspect/DataInspector.h"

namespace wp {
namespace {

class DataInspectorTest : public ::testing::Test, protected test::ServiceTestContext {
protected:
    std::string dataDir() { return dir.path().string(); }
    std::string Read(const char* file) {
        std::ifstream in(dir.path() / file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int Lines(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    std::ostringstream out, err;
};

TEST_F(DataInspectorTest, RemoteValueThatIsNotUtf8IsRefusedAsABadArgument) {
    EXPECT_EQ(inspect::RemoteConfig(dataDir(), {"set", "ab_name", "Group \xff"}, out, err), 2);
    EXPECT_EQ(Lines(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("not UTF-8"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(dir.path() / LocalRemoteConfig::kFileName));
}

TEST_F(DataInspectorTest, DeeplyNestedRemoteFileIsRefusedWithOneLine) {
    std::ofstream(dir.path() / LocalRemoteConfig::kFileName)
        << "{\"ab_name\": " << std::string(100000, '[') << std::string(100000, ']') << "}";
    EXPECT_EQ(inspect::RemoteConfig(dataDir(), {"show"}, out, err), 1);
    EXPECT_EQ(Lines(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find("more than 64 deep"), std::string::npos) << err.str();
}

TEST_F(DataInspectorTest, EventNamesThatAreNotUtf8AreListedWithReplacementCharacters) {
    {
        LocalAnalytics analytics(dir.path() / LocalAnalytics::kFileName, context());
        analytics.LogEvent("tapped_\xff", {{"value", std::int64_t{1}}});
        analytics.LogEvent("tapped_Refresh", {{"value", std::string("\xc3")}});
    }
    EXPECT_EQ(inspect::Events(dataDir(), "", out, err), 0) << err.str();
    EXPECT_EQ(Lines(out.str()), 2) << out.str();
    EXPECT_NE(out.str().find("\"name\":\"tapped_\xEF\xBF\xBD\""), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"value\":\"\xEF\xBF\xBD\""), std::string::npos) << out.str();
}

TEST_F(DataInspectorTest, ListingNotificationsLeavesTheFileAsItWas) {
    {
        LocalNotifications notifications(dir.path() / LocalNotifications::kFileName, context());
        notifications.RegisterChannel({.id = "push_notification"});
        notifications.Schedule({"title", "text", "icon_48x48", "icon_192x192",
                                wallClock.LocalNow().AddMinutes(10), 1, "push_notification"});
    }
    const std::string before = Read(LocalNotifications::kFileName);
    // By the machine's clock the reminder (set in 2024) is long due: a game would move it to the shown list
    // and write the file, but the listing only looks.
    EXPECT_EQ(inspect::Notifications(dataDir(), out, err), 0) << err.str();
    EXPECT_EQ(Read(LocalNotifications::kFileName), before);
}

}  // namespace
}  // namespace wp
