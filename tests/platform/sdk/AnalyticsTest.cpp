/*
 * Checks the local analytics store, which keeps events, user properties and crash lines in an
 * SQLite database. The tests write through one LocalAnalytics object and read back through its
 * query methods, in one case through a second object opened on the same file. They also cover the
 * ways recording can be hindered: collection switched off, a file that can't be opened, and a lock
 * held by another connection. The count of log lines shows whether a loss was reported, and
 * reported once.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "platform/sdk/LocalAnalytics.h"
#include "tests/platform/sdk/ServiceTestContext.h"

namespace wp {
namespace {

using Parameter = AnalyticsService::Parameter;
using Status = AnalyticsService::Readiness;

// The folder, clocks, log and main-thread queue come from the inherited context. Several
// LocalAnalytics objects in one test therefore share the same file and the same log.
class AnalyticsTest : public ::testing::Test, protected test::ServiceTestContext {
protected:
    std::filesystem::path file() { return dir.path() / LocalAnalytics::kFileName; }
};

TEST_F(AnalyticsTest, EventsPropertiesAndCrashLinesSurviveReopeningTheDatabase) {
    // Contains a quote and a complete SQL statement, so the test fails if the name is pasted into
    // a statement and not passed as data.
    const std::string quoted = "tapped_'); DROP TABLE events; --\"";
    {
        // The inner scope ends this object before the next one opens the file, so what is read
        // afterwards must have come from disk.
        LocalAnalytics analytics(file(), context());
        clock.time = 12.5;
        analytics.LogEvent(quoted, {{"value", std::int64_t{1}}});
        analytics.LogEvent("ad_impression", {{"ad_platform", std::string("local_mediation")},
                                             {"currency", std::string("USD")},
                                             {"value", 0.0125}});
        analytics.SetUserProperty("ab_name", "None");
        analytics.SetUserProperty("ab_name", "B");  // replaces, does not add
        analytics.LogLine("it's broken");
        EXPECT_TRUE(analytics.persistent());
    }
    LocalAnalytics reopened(file(), context());
    const auto all = reopened.Events();
    ASSERT_EQ(all.size(), 2u);
    const auto quotedEvents = reopened.EventsNamed(quoted);
    ASSERT_EQ(quotedEvents.size(), 1u);
    EXPECT_EQ(quotedEvents[0].parameters, (std::vector<Parameter>{{"value", std::int64_t{1}}}));
    EXPECT_DOUBLE_EQ(quotedEvents[0].gameTime, 12.5);
    EXPECT_DOUBLE_EQ(quotedEvents[0].wallTime, wallClock.UnixSeconds());
    const auto impression = reopened.EventsNamed("ad_impression");
    ASSERT_EQ(impression.size(), 1u);
    // Order and types as given: text stays text, the revenue stays a float.
    EXPECT_EQ(impression[0].parameters,
              (std::vector<Parameter>{{"ad_platform", std::string("local_mediation")},
                                      {"currency", std::string("USD")},
                                      {"value", 0.0125}}));
    EXPECT_EQ(reopened.UserProperties(), (std::map<std::string, std::string>{{"ab_name", "B"}}));
    EXPECT_EQ(reopened.CrashLines(), (std::vector<std::string>{"it's broken"}));
    // "tapped_" is the beginning of the stored name, so this shows that lookup compares whole
    // names and not prefixes.
    EXPECT_TRUE(reopened.EventsNamed("tapped_").empty());
}

TEST_F(AnalyticsTest, DependencyCheckCompletesOnTheMainThreadWithTheSwitchedStatus) {
    LocalAnalytics analytics(file(), context());
    for (Status status : {Status::Ready, Status::Missing, Status::Disabled}) {
        analytics.SetDependencyStatus(status);
        std::optional<Status> got;
        // The answer is queued for the main thread and runs in Drain(). The callback writes to got
        // by reference, so the queue must be drained before this pass of the loop ends.
        analytics.CheckReadiness([&](Status s) { got = s; });
        EXPECT_FALSE(got) << "completes later, not inside the call";
        mainThread.Drain(log);
        EXPECT_EQ(got, status) << AnalyticsService::ToString(status);
    }
    EXPECT_EQ(analytics.dependencyChecks(), 3);
}

TEST_F(AnalyticsTest, CollectionOffRecordsNothing) {
    LocalAnalytics analytics(file(), context());
    // What is logged while collection is off is discarded, not held back: after switching on again
    // only the later of the two equal events is there.
    analytics.SetCollectionEnabled(false);
    analytics.LogEvent("tapped_Refresh", {});
    analytics.SetUserProperty("ab_name", "A");
    analytics.SetCollectionEnabled(true);
    analytics.LogEvent("tapped_Refresh", {});
    EXPECT_EQ(analytics.Events().size(), 1u);
    EXPECT_TRUE(analytics.UserProperties().empty());
}

TEST_F(AnalyticsTest, UnopenableDatabaseIsLoggedAndKeptInMemory) {
    // A directory where the file should be: SQLite cannot open it.
    std::filesystem::create_directories(file());
    const auto before = log.count();
    LocalAnalytics analytics(file(), context());
    EXPECT_FALSE(analytics.persistent());
    EXPECT_EQ(log.LinesSince(before).size(), 1u);
    analytics.LogEvent("tapped_Refresh", {});
    EXPECT_EQ(analytics.EventsNamed("tapped_Refresh").size(), 1u);
}

// Another program (a developer's query tool, a second copy of the game) holding the database's write lock.
class OtherWriter {
public:
    explicit OtherWriter(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
        // An exclusive transaction takes its lock immediately, whereas a plain BEGIN would wait
        // until the first read or write. The lock is thus held as soon as the constructor returns.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void Release() {
        // The null check lets the destructor follow an explicit Release() without closing the
        // connection twice.
        if (db_) {
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db_);
        }
        db_ = nullptr;
    }
    ~OtherWriter() { Release(); }

private:
    sqlite3* db_ = nullptr;
};

TEST_F(AnalyticsTest, RecordsMadeWhileAnotherProgramHoldsTheDatabaseAreWrittenOnceItLetsGo) {
    LocalAnalytics analytics(file(), context());
    // Created after the service has opened the database, so the lock meets the records and not the
    // opening.
    OtherWriter other(file());
    const auto before = log.count();
    // Each of these came from the frame loop: none may wait for the other program.
    analytics.LogEvent("tapped_Refresh", {{"value", std::int64_t{1}}});
    analytics.SetUserProperty("ab_name", "B");
    analytics.LogLine("a crash-log line");
    other.Release();
    // Reading after the release must already include the queued records. The test makes no
    // separate call to flush them.
    EXPECT_EQ(analytics.EventsNamed("tapped_Refresh").size(), 1u);
    EXPECT_EQ(analytics.UserProperties()["ab_name"], "B");
    EXPECT_EQ(analytics.CrashLines(), std::vector<std::string>{"a crash-log line"});
    EXPECT_EQ(log.LinesSince(before).size(), 0u) << "nothing was lost";
}

TEST_F(AnalyticsTest, WhileTheDatabaseStaysHeldTheQueueIsBoundedAndTheRestDroppedWithOneLine) {
    LocalAnalytics analytics(file(), context());
    OtherWriter other(file());
    const auto before = log.count();
    // Goes 25 records over the limit. Exactly kMaxPendingRecords must survive, and the 25 lost
    // ones share a single log line.
    const std::size_t sent = LocalAnalytics::kMaxPendingRecords + 25;
    for (std::size_t i = 0; i < sent; ++i)
        analytics.LogEvent("tapped_Refresh", {{"value", std::int64_t{1}}});
    other.Release();
    EXPECT_EQ(analytics.EventsNamed("tapped_Refresh").size(), LocalAnalytics::kMaxPendingRecords);
    const auto lines = log.LinesSince(before);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("dropped"), std::string::npos) << lines[0];
}

}  // namespace
}  // namespace wp
