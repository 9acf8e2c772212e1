// The analytics and crash-report services kept on the desktop: every event, user property and crash-log line
// goes into the SQLite database "analytics.db" in the data directory, where a developer can query it.
// Records are written by a thread of their own, so that a frame never waits on the database (another program
// may hold it for a while); the read-back first waits for what was sent so far.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/CrashReportService.h"
#include "platform/sdk/ServiceContext.h"
#include "platform/sdk/ServiceWorker.h"

struct sqlite3;
struct sqlite3_stmt;

namespace wp {

class LocalAnalytics : public AnalyticsService, public CrashReportService {
public:
    static constexpr const char* kFileName = "analytics.db";
    // Records sent and not yet written; past this (the database held by another program for long), new
    // records are dropped, with one line in the log.
    static constexpr std::size_t kMaxPendingRecords = 1000;

    struct RecordedEvent {
        std::string name;
        std::vector<Parameter> parameters;  // in the order they were given
        double gameTime = 0;                // seconds of game time when logged
        double wallTime = 0;                // seconds since 1970 UTC when logged
    };

    // Opens (creating if needed) the database at `databaseFile`; if it cannot be opened, logs one line and
    // keeps the records in memory for this run. Going away writes what is still pending (one more try if the
    // database is held; what still cannot be written is counted in one line).
    LocalAnalytics(const std::filesystem::path& databaseFile, ServiceContext context);
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckReadiness(std::function<void(Readiness)> done) override;
    void SetCollectionEnabled(bool enabled) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void LogLine(const std::string& message) override;

    // --- switches ---
    // What the next dependency checks report (Available unless told otherwise).
    void SetDependencyStatus(Readiness status);

    // --- read-back (tests, QA tool) ---
    std::vector<RecordedEvent> Events() const;
    std::vector<RecordedEvent> EventsNamed(const std::string& name) const;
    std::map<std::string, std::string> UserProperties() const;
    std::vector<std::string> CrashLines() const;
    bool collectionEnabled() const;
    int dependencyChecks() const;
    bool persistent() const { return persistent_; }

    // Waits until every record sent so far has been written (or dropped).
    void Flush() const;

private:
    struct EventRecord {
        std::string name;
        std::vector<Parameter> parameters;
    };
    struct PropertyRecord {
        std::string name, value;
    };
    struct CrashRecord {
        std::string message;
    };
    struct Record {
        std::variant<EventRecord, PropertyRecord, CrashRecord> what;
        double gameTime = 0;
        double wallTime = 0;
    };

    void Send(Record record);
    void WriterLoop();
    // Without threads: writes what waits, as a job between frames.
    void WritePending();
    // Writes a batch in one transaction; false when the database was busy (nothing written, try again).
    bool WriteBatch(const std::vector<Record>& batch);
    bool WriteOne(const Record& record);

    bool Open(const std::string& file);
    bool Prepare(sqlite3_stmt*& statement, const char* sql);
    void FinalizeAll();
    void Fail(const char* what);
    std::vector<RecordedEvent> ReadEvents(sqlite3_stmt* select) const;

    ServiceContext context_;
    mutable std::mutex mutex_;  // the database and its statements
    sqlite3* db_ = nullptr;
    bool persistent_ = false;
    bool failureLogged_ = false;
    // The switches, under queueMutex_.
    bool collectionEnabled_ = true;
    int dependencyChecks_ = 0;
    Readiness nextStatus_ = Readiness::Ready;
    sqlite3_stmt* insertEvent_ = nullptr;
    sqlite3_stmt* insertParameter_ = nullptr;
    sqlite3_stmt* upsertProperty_ = nullptr;
    sqlite3_stmt* insertCrashLine_ = nullptr;
    sqlite3_stmt* selectEvents_ = nullptr;
    sqlite3_stmt* selectEventsNamed_ = nullptr;
    sqlite3_stmt* selectParameters_ = nullptr;
    sqlite3_stmt* selectProperties_ = nullptr;
    sqlite3_stmt* selectCrashLines_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;

    // The writer thread and what it has still to write. This lock (not mutex_, which the writer holds while
    // the database keeps it waiting) is all that the frame loop's calls take. db_ is set before the writer
    // starts and never changes after.
    mutable std::mutex queueMutex_;
    mutable std::condition_variable wake_;
    mutable std::condition_variable written_;
    std::deque<Record> pending_;
    std::size_t inFlight_ = 0;  // records taken by the writer and not yet written
    bool stopping_ = false;
    bool dropLogged_ = false;
#if defined(WP_SINGLE_THREADED)
    mutable ServiceWorker worker_;  // runs the writes between frames, where there are no threads
#else
    std::thread writer_;  // last: started once everything above exists
#endif
};

}  // namespace wp
