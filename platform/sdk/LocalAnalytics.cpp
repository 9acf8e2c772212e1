/*
 * Takes events, user properties and crash lines from callers, queues them and writes them to
 * SQLite in batches. The logging methods stamp a record with its times and pass it to Send;
 * WriterLoop, or WritePending as a posted job where there are no threads, then takes the whole
 * queue and hands it to WriteBatch, one transaction per batch. A batch that meets a held database
 * goes back to the front of the queue, so records keep their order. The read-back methods call
 * Flush first and only then lock the database and query it.
 */
#include "platform/sdk/LocalAnalytics.h"

#include <sqlite3.h>

#include <chrono>

namespace wp {

namespace {

// Runs at every open, so each CREATE must tolerate what is already there. The value column has no
// declared type on purpose: SQLite then keeps the type that was bound, and ReadEvents relies on it
// to tell the text "5" from the integer 5.
constexpr const char* kSchema = R"sql(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    game_time REAL NOT NULL,   -- seconds of game time since start
    wall_time REAL NOT NULL    -- seconds since 1970-01-01 UTC
);
CREATE INDEX IF NOT EXISTS events_by_name ON events(name);
CREATE TABLE IF NOT EXISTS event_parameters (
    event_id INTEGER NOT NULL REFERENCES events(id),
    position INTEGER NOT NULL,
    name TEXT NOT NULL,
    value                      -- TEXT, INTEGER or REAL, as the game gave it
);
CREATE TABLE IF NOT EXISTS user_properties (
    name TEXT PRIMARY KEY,
    value TEXT NOT NULL,
    game_time REAL NOT NULL,
    wall_time REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS crash_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    message TEXT NOT NULL,
    game_time REAL NOT NULL,
    wall_time REAL NOT NULL
);
)sql";

// A NULL column gives an empty string. The length comes from SQLite and not from a terminator, so
// text with a zero byte inside comes back whole.
std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(s, column))
                : std::string();
}

// SQLITE_TRANSIENT makes SQLite take its own copy, so the string may go away before the statement
// runs.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
    sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a statement that returns no rows and readies it for the next use; SQLite's result code.
int Step(sqlite3_stmt* s) {
    // The result is kept before the reset, because a statement that has been stepped accepts no
    // new bindings until it is reset.
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rc;
}

// Extended result codes carry the primary code in their low byte: SQLITE_BUSY_SNAPSHOT is 517, and
// 517 & 0xFF is 5, which is SQLITE_BUSY.
bool IsBusy(int rc) {
    return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

// How long one write waits for a database that another program holds before the writer tries again.
constexpr int kBusyWaitMs = 200;
// The writer's pause between two tries at a held database.
constexpr auto kRetryPause = std::chrono::milliseconds(50);
// How long a read-back waits for the records sent before it, should the database stay held.
constexpr auto kFlushWait = std::chrono::seconds(5);

}  // namespace

LocalAnalytics::LocalAnalytics(const std::filesystem::path& databaseFile, ServiceContext context)
    : context_(context) {
    // A failure to create the directory is not reported here; it shows when Open fails just below.
    std::error_code ec;
    if (databaseFile.has_parent_path())
        std::filesystem::create_directories(databaseFile.parent_path(), ec);
    persistent_ = Open(databaseFile.string());
    if (!persistent_) {
        context_.log.Error("analytics: cannot open \"" + databaseFile.string() +
                           "\"; events of this run are kept in memory only");
        if (!Open(":memory:"))
            context_.log.Error("analytics: no database at all; events are dropped");
    }
#if !defined(WP_SINGLE_THREADED)
    writer_ = std::thread([this] { WriterLoop(); });
#endif
}

bool LocalAnalytics::Open(const std::string& file) {
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    if (sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // Set before the schema runs, so that opening a database held for a moment waits too.
    sqlite3_busy_timeout(db_, kBusyWaitMs);
    // The schema is a fixed text of our own; no value from outside is ever part of SQL.
    if (sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    // The chain stops at the first statement that fails to compile; those after it stay null,
    // which FinalizeAll accepts.
    const bool ok =
        Prepare(insertEvent_, "INSERT INTO events(name, game_time, wall_time) VALUES(?1, ?2, ?3)") &&
        Prepare(insertParameter_,
                "INSERT INTO event_parameters(event_id, position, name, value) VALUES(?1, ?2, ?3, ?4)") &&
        Prepare(upsertProperty_,
                "INSERT INTO user_properties(name, value, game_time, wall_time) VALUES(?1, ?2, ?3, ?4) "
                "ON CONFLICT(name) DO UPDATE SET value = excluded.value, game_time = excluded.game_time, "
                "wall_time = excluded.wall_time") &&
        Prepare(insertCrashLine_,
                "INSERT INTO crash_log(message, game_time, wall_time) VALUES(?1, ?2, ?3)") &&
        Prepare(selectEvents_, "SELECT id, name, game_time, wall_time FROM events ORDER BY id") &&
        Prepare(selectEventsNamed_,
                "SELECT id, name, game_time, wall_time FROM events WHERE name = ?1 ORDER BY id") &&
        Prepare(selectParameters_,
                "SELECT name, value FROM event_parameters WHERE event_id = ?1 ORDER BY position") &&
        Prepare(selectProperties_, "SELECT name, value FROM user_properties ORDER BY name") &&
        Prepare(selectCrashLines_, "SELECT message FROM crash_log ORDER BY id") &&
        Prepare(begin_, "BEGIN IMMEDIATE") && Prepare(commit_, "COMMIT") && Prepare(rollback_, "ROLLBACK");
    if (!ok) {
        FinalizeAll();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    return ok;
}

// Must run before sqlite3_close, which refuses to close a connection that still has statements.
// Finalizing null does nothing, and setting each pointer to null lets the destructor call this
// again after a failed Open.
void LocalAnalytics::FinalizeAll() {
    for (sqlite3_stmt** s : {&insertEvent_, &insertParameter_, &upsertProperty_, &insertCrashLine_,
                             &selectEvents_, &selectEventsNamed_, &selectParameters_, &selectProperties_,
                             &selectCrashLines_, &begin_, &commit_, &rollback_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool LocalAnalytics::Prepare(sqlite3_stmt*& statement, const char* sql) {
    return sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK;
}

LocalAnalytics::~LocalAnalytics() {
    {
        // Set under the lock, so the writer cannot test stopping_, find it false and go to sleep
        // just after the notification has passed. The statements are finalized only after the
        // join, since the writer uses them until it ends.
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
#if defined(WP_SINGLE_THREADED)
    // What is still waiting is written now, as the thread would before it ends.
    if (!pending_.empty()) {
        std::vector<Record> rest(std::make_move_iterator(pending_.begin()),
                                 std::make_move_iterator(pending_.end()));
        pending_.clear();
        if (!WriteBatch(rest))
            context_.log.Error("analytics: the database is still held by another program; " +
                               std::to_string(rest.size()) + " records of this run are not written");
    }
#else
    if (writer_.joinable())
        writer_.join();
#endif
    FinalizeAll();
    sqlite3_close(db_);
}

void LocalAnalytics::Send(Record record) {
    bool dropped = false;
    {
        std::lock_guard lock(queueMutex_);
        // Records in the writer's hands count too, as they may come back to the queue: with 600 in
        // flight and 400 waiting, the next one is dropped. The warning is given once per run.
        if (pending_.size() + inFlight_ >= kMaxPendingRecords) {
            dropped = !dropLogged_;
            dropLogged_ = true;
        } else {
            pending_.push_back(std::move(record));
        }
    }
    if (dropped)
        context_.log.Warning("analytics: the database is held by another program; " +
                             std::to_string(kMaxPendingRecords) +
                             " records wait to be written and newer ones are dropped until it is free");
#if defined(WP_SINGLE_THREADED)
    // One job is posted per call, but the first to run takes the whole queue; the others find it
    // empty and return.
    worker_.Post([this] { WritePending(); });
#else
    wake_.notify_one();
#endif
}

void LocalAnalytics::WritePending() {
    if (pending_.empty())
        return;
    std::vector<Record> batch(std::make_move_iterator(pending_.begin()),
                              std::make_move_iterator(pending_.end()));
    pending_.clear();
    if (!WriteBatch(batch)) {
        // Held by another program: keep the records, in order, and try again at the next frame.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it)
            pending_.push_front(std::move(*it));
#if defined(WP_SINGLE_THREADED)
        worker_.Post([this] { WritePending(); });
#endif
    }
}

void LocalAnalytics::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        // Stopping alone does not end the loop: while records wait, the predicate holds and they
        // are taken first. The lock is held everywhere in the loop except during WriteBatch and
        // the waits.
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty())
            break;  // stopping, and everything is written
        std::vector<Record> batch(std::make_move_iterator(pending_.begin()),
                                  std::make_move_iterator(pending_.end()));
        pending_.clear();
        // Set before the lock is released; otherwise Flush could see an empty queue and nothing in
        // flight while the batch is still being written.
        inFlight_ = batch.size();
        // Read before the write starts. A batch that was already under way when the destructor
        // asked to stop therefore gets one more try, and only a try begun after that is the last.
        const bool lastTry = stopping_;
        lock.unlock();
        const bool written = WriteBatch(batch);
        lock.lock();
        // Putting the batch back from its end keeps the order: for A, B with a newer C already
        // waiting, B goes in front of C and then A in front of B.
        if (!written && !lastTry) {
            // Held by another program: keep the records, in order, and try again shortly.
            for (auto it = batch.rbegin(); it != batch.rend(); ++it)
                pending_.push_front(std::move(*it));
            inFlight_ = 0;
            // Only stopping cuts the pause short; new records do not, as they would meet the same
            // held database. The wait releases the lock, so Send can go on queuing.
            wake_.wait_for(lock, kRetryPause, [this] { return stopping_; });
            continue;
        }
        if (!written)
            context_.log.Error("analytics: the database is still held by another program; " +
                               std::to_string(batch.size()) + " records of this run are not written");
        // Reached for lost batches as well as written ones, so that Flush does not wait for
        // records that will not be tried again.
        inFlight_ = 0;
        written_.notify_all();
    }
    written_.notify_all();
}

// True means that the batch is finished with, not that it was stored: it is also returned without
// a database and after an error that waiting cannot cure. Only false makes the caller queue the
// records again.
bool LocalAnalytics::WriteBatch(const std::vector<Record>& batch) {
    std::lock_guard lock(mutex_);
    if (!db_)
        return true;
    // BEGIN IMMEDIATE asks for the write lock at once, so a database held by another writer is
    // normally noticed here, before any insert.
    const int begun = Step(begin_);
    if (IsBusy(begun))
        return false;
    if (begun != SQLITE_DONE) {
        Fail("a record");
        return true;  // not a question of waiting: these records are lost
    }
    for (const Record& r : batch) {
        if (WriteOne(r))
            continue;
        // The error code and message are read before the rollback, which would replace them. The
        // rollback covers the whole batch: if the third of three records meets a busy database,
        // the first two are undone as well, and the retry does not store them twice.
        const bool busy = IsBusy(sqlite3_errcode(db_));
        if (!busy)
            Fail("a record");
        Step(rollback_);
        return !busy;
    }
    const int committed = Step(commit_);
    if (committed == SQLITE_DONE)
        return true;
    const bool busy = IsBusy(committed);
    if (!busy)
        Fail("a record");
    // A COMMIT that was refused as busy leaves the transaction open, and the next BEGIN would fail
    // inside it.
    Step(rollback_);
    return !busy;
}

bool LocalAnalytics::WriteOne(const Record& record) {
    if (const auto* e = std::get_if<EventRecord>(&record.what)) {
        BindText(insertEvent_, 1, e->name);
        sqlite3_bind_double(insertEvent_, 2, record.gameTime);
        sqlite3_bind_double(insertEvent_, 3, record.wallTime);
        if (Step(insertEvent_) != SQLITE_DONE)
            return false;
        // Taken before the parameters go in, because each of their inserts changes the last row
        // id.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (std::size_t i = 0; i < e->parameters.size(); ++i) {
            const Parameter& p = e->parameters[i];
            sqlite3_bind_int64(insertParameter_, 1, id);
            sqlite3_bind_int64(insertParameter_, 2, static_cast<sqlite3_int64>(i));
            BindText(insertParameter_, 3, p.name);
            // Bound by the type the variant holds, so that the value reads back as the same type.
            if (const auto* text = std::get_if<std::string>(&p.value))
                BindText(insertParameter_, 4, *text);
            else if (const auto* integer = std::get_if<std::int64_t>(&p.value))
                sqlite3_bind_int64(insertParameter_, 4, *integer);
            else
                sqlite3_bind_double(insertParameter_, 4, std::get<double>(p.value));
            if (Step(insertParameter_) != SQLITE_DONE)
                return false;
        }
        return true;
    }
    // A property has one row per name: a second value for the same name replaces the first, along
    // with its times.
    if (const auto* p = std::get_if<PropertyRecord>(&record.what)) {
        BindText(upsertProperty_, 1, p->name);
        BindText(upsertProperty_, 2, p->value);
        sqlite3_bind_double(upsertProperty_, 3, record.gameTime);
        sqlite3_bind_double(upsertProperty_, 4, record.wallTime);
        return Step(upsertProperty_) == SQLITE_DONE;
    }
    const auto& c = std::get<CrashRecord>(record.what);
    BindText(insertCrashLine_, 1, c.message);
    sqlite3_bind_double(insertCrashLine_, 2, record.gameTime);
    sqlite3_bind_double(insertCrashLine_, 3, record.wallTime);
    return Step(insertCrashLine_) == SQLITE_DONE;
}

// Gives up after kFlushWait without telling the caller, so a read-back may then lack the newest
// records. Call it without holding mutex_: the writer needs that lock to empty the queue.
void LocalAnalytics::Flush() const {
#if defined(WP_SINGLE_THREADED)
    worker_.WaitIdle();
#endif
    std::unique_lock lock(queueMutex_);
    written_.wait_for(lock, kFlushWait, [this] { return pending_.empty() && inFlight_ == 0; });
}

// Needs mutex_ held and must come before any rollback, as the message is that of the connection's
// latest call.
void LocalAnalytics::Fail(const char* what) {
    // One line per run: a full disk would otherwise repeat it at every tap.
    if (failureLogged_)
        return;
    failureLogged_ = true;
    context_.log.Error(std::string("analytics: could not write ") + what + ": " + sqlite3_errmsg(db_));
}

void LocalAnalytics::CheckReadiness(std::function<void(Readiness)> done) {
    Readiness status;
    {
        // The status is fixed at the time of the call; a later SetDependencyStatus does not change
        // an answer already posted.
        std::lock_guard lock(queueMutex_);
        ++dependencyChecks_;
        status = nextStatus_;
    }
    context_.mainThread.Post([done = std::move(done), status] {
        if (done)
            done(status);
    });
}

void LocalAnalytics::SetDependencyStatus(Readiness status) {
    std::lock_guard lock(queueMutex_);
    nextStatus_ = status;
}

void LocalAnalytics::SetCollectionEnabled(bool enabled) {
    std::lock_guard lock(queueMutex_);
    collectionEnabled_ = enabled;
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    {
        // The block ends before Send, which takes the same non-recursive mutex and would otherwise
        // lock it twice. The times are read here, so they are those of the call and not of the
        // later write.
        std::lock_guard lock(queueMutex_);
        if (!db_ || !collectionEnabled_)
            return;
    }
    Send({EventRecord{name, parameters}, context_.gameTime(), context_.wallClock.UnixSeconds()});
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    {
        std::lock_guard lock(queueMutex_);
        if (!db_ || !collectionEnabled_)
            return;
    }
    Send({PropertyRecord{name, value}, context_.gameTime(), context_.wallClock.UnixSeconds()});
}

// The collection switch is not consulted here: it governs events and user properties, not crash
// lines.
void LocalAnalytics::LogLine(const std::string& message) {
    {
        std::lock_guard lock(queueMutex_);
        if (!db_)
            return;
    }
    Send({CrashRecord{message}, context_.gameTime(), context_.wallClock.UnixSeconds()});
}

// Works in two passes: the events with their row ids first, then the parameters of each id. The
// caller holds mutex_ and has bound what the select needs; the bindings are cleared here.
std::vector<LocalAnalytics::RecordedEvent> LocalAnalytics::ReadEvents(sqlite3_stmt* select) const {
    std::vector<RecordedEvent> events;
    std::vector<sqlite3_int64> ids;
    while (sqlite3_step(select) == SQLITE_ROW) {
        ids.push_back(sqlite3_column_int64(select, 0));
        events.push_back(
            {ColumnText(select, 1), {}, sqlite3_column_double(select, 2), sqlite3_column_double(select, 3)});
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    for (std::size_t i = 0; i < events.size(); ++i) {
        sqlite3_bind_int64(selectParameters_, 1, ids[i]);
        while (sqlite3_step(selectParameters_) == SQLITE_ROW) {
            Parameter p{ColumnText(selectParameters_, 0), std::string()};
            // The stored type picks the variant's alternative: 5 comes back as an integer, 5.0 as
            // a double, anything else as text.
            switch (sqlite3_column_type(selectParameters_, 1)) {
                case SQLITE_INTEGER:
                    p.value = static_cast<std::int64_t>(sqlite3_column_int64(selectParameters_, 1));
                    break;
                case SQLITE_FLOAT:
                    p.value = sqlite3_column_double(selectParameters_, 1);
                    break;
                default:
                    p.value = ColumnText(selectParameters_, 1);
            }
            events[i].parameters.push_back(std::move(p));
        }
        sqlite3_reset(selectParameters_);
    }
    return events;
}

// With a database on disk this includes the events of earlier runs. Flush comes before the lock,
// since the writer could not finish while this thread held mutex_.
std::vector<LocalAnalytics::RecordedEvent> LocalAnalytics::Events() const {
    Flush();
    std::lock_guard lock(mutex_);
    if (!db_)
        return {};
    return ReadEvents(selectEvents_);
}

std::vector<LocalAnalytics::RecordedEvent> LocalAnalytics::EventsNamed(const std::string& name) const {
    Flush();
    std::lock_guard lock(mutex_);
    if (!db_)
        return {};
    BindText(selectEventsNamed_, 1, name);
    return ReadEvents(selectEventsNamed_);
}

std::map<std::string, std::string> LocalAnalytics::UserProperties() const {
    Flush();
    std::lock_guard lock(mutex_);
    std::map<std::string, std::string> properties;
    if (!db_)
        return properties;
    while (sqlite3_step(selectProperties_) == SQLITE_ROW)
        properties[ColumnText(selectProperties_, 0)] = ColumnText(selectProperties_, 1);
    sqlite3_reset(selectProperties_);
    return properties;
}

std::vector<std::string> LocalAnalytics::CrashLines() const {
    Flush();
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    if (!db_)
        return lines;
    while (sqlite3_step(selectCrashLines_) == SQLITE_ROW)
        lines.push_back(ColumnText(selectCrashLines_, 0));
    sqlite3_reset(selectCrashLines_);
    return lines;
}

bool LocalAnalytics::collectionEnabled() const {
    std::lock_guard lock(queueMutex_);
    return collectionEnabled_;
}

int LocalAnalytics::dependencyChecks() const {
    std::lock_guard lock(queueMutex_);
    return dependencyChecks_;
}

}  // namespace wp
