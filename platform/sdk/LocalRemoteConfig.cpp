/*
 * Values pass through three maps guarded by mutex_: Fetch reads the server file on the worker into
 * fetched_, Activate moves that into active_, and GetValue looks in active_ before defaults_.
 * Completions are posted to the main-thread queue instead of being called on the worker. The
 * server-value setters change only the file, so a new value reaches GetValue after a fetch that
 * succeeds and then an activation.
 */
#include "platform/sdk/LocalRemoteConfig.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/FileInput.h"
#include "platform/JsonInput.h"
#include "platform/Utf8.h"

#include "platform/DurableFile.h"

namespace wp {

namespace {

using Json = nlohmann::json;

// A string gives its bare characters, since dump() would keep the quotes; other values give their
// JSON text, so true becomes "true" and [1,2] becomes "[1,2]".
std::string TextOf(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

// The file as one JSON object; nothing when there is no file; or what is wrong with it, naming the file.
Result<std::optional<Json>> ReadJsonObject(const std::filesystem::path& file) {
    Result<std::optional<Json>> parsed = JsonInput::ReadFile(file);
    // The first test is for a read error, the second for a missing file. A missing file passes
    // through as an empty optional, and each caller decides what that means.
    if (parsed && *parsed && !(*parsed)->is_object())
        return Result<std::optional<Json>>::Failure(std::string("\"") + file.string() +
                                                    "\" is not a JSON object of keys to values");
    return parsed;
}

// Written aside and renamed, so that a fetch on the worker never reads half a file.
bool WriteJson(const std::filesystem::path& file, const Json& json, Log& log) {
    if (const auto error = DurableFile::Write(file, json.dump(2) + "\n")) {
        log.Error("remote config: not changed: " + *error);
        return false;
    }
    return true;
}

// A value given as text on a command line: true/false and numbers keep their JSON type, anything else is
// text.
Json ValueFromText(const std::string& text) {
    Result<Json> parsed = JsonInput::Parse(text);
    // 12 and true are stored as a number and a boolean. Input such as null or [1] parses too, but
    // falls through and is kept as the text typed.
    if (parsed && (parsed->is_boolean() || parsed->is_number()))
        return *parsed;
    return text;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::filesystem::path serverFile, ServiceContext context)
    : file_(std::move(serverFile)), context_(context) {}

void LocalRemoteConfig::SetDefaults(std::vector<Default> defaults, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        defaults_.clear();
        // When a key occurs twice, the later entry wins.
        for (auto& d : defaults)
            defaults_[d.key] = std::move(d.text);
    }
    // Posted after the lock is released; the mutex is not recursive, so a completion that calls
    // GetValue must not run under it.
    context_.mainThread.Post([done = std::move(done)] {
        if (done)
            done();
    });
}

void LocalRemoteConfig::Fetch(double /*cacheExpirationSeconds: every fetch reads the file*/,
                              std::function<void(FetchStatus)> done) {
    worker_.Post([this, done = std::move(done)]() mutable {
        bool fail;
        {
            // The switch is read when the job runs, not when Fetch was called. Fetches that fail
            // are counted too.
            std::lock_guard lock(mutex_);
            ++fetchCount_;
            fail = failFetches_;
        }
        std::optional<Values> values;
        if (fail)
            context_.log.Warning("remote config: fetch failed (the server is switched off)");
        else
            values = ReadServerFile(file_, context_.log);
        const FetchStatus status = values ? FetchStatus::Succeeded : FetchStatus::Failed;
        // The file was read without the lock, so GetValue does not wait for the disk. A failed
        // fetch leaves fetched_ alone, and an earlier result can still be activated.
        if (values) {
            std::lock_guard lock(mutex_);
            fetched_ = std::move(values);
        }
        context_.mainThread.Post([done = std::move(done), status] {
            if (done)
                done(status);
        });
    });
}

void LocalRemoteConfig::Activate(std::function<void(bool)> done) {
    worker_.Post([this, done = std::move(done)]() mutable {
        bool changed = false;
        {
            std::lock_guard lock(mutex_);
            if (fetched_) {
                // Compared before the move empties the fetched map. The whole map is replaced, so
                // a key gone from the server falls back to its default.
                changed = *fetched_ != active_;
                active_ = std::move(*fetched_);
                // A moved-from optional still holds a value; without the reset, a second Activate
                // would install the emptied map over the active one.
                fetched_.reset();
            }
        }
        context_.mainThread.Post([done = std::move(done), changed] {
            if (done)
                done(changed);
        });
    });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // The key's presence decides, not its text: an empty server value still hides the default.
    if (auto it = active_.find(key); it != active_.end())
        return {it->second, ConfigValue::Source::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end())
        return {it->second, ConfigValue::Source::Default};
    return {};
}

void LocalRemoteConfig::SetFetchFailure(bool fail) {
    std::lock_guard lock(mutex_);
    failFetches_ = fail;
}

int LocalRemoteConfig::fetchCount() const {
    std::lock_guard lock(mutex_);
    return fetchCount_;
}

Result<LocalRemoteConfig::Values> LocalRemoteConfig::ParseServerText(std::string_view text) {
    Result<Json> json = JsonInput::Parse(text);
    if (!json)
        return Result<Values>::Failure(json.error());
    if (!json->is_object())
        return Result<Values>::Failure("is not a JSON object of keys to values");
    Values values;
    // Skipping null lets the default show through after activation: {"a": null, "b": 2} yields
    // only b, as "2".
    for (auto& [key, value] : json->items())
        if (!value.is_null())
            values[key] = TextOf(value);
    return values;
}

std::optional<LocalRemoteConfig::Values> LocalRemoteConfig::ReadServerFile(const std::filesystem::path& file,
                                                                           Log& log) {
    const FileInput::Contents read = FileInput::Read(file, JsonInput::kMaxFileBytes);
    if (!read.ok()) {
        log.Warning("remote config: fetch failed: " + read.error);
        return std::nullopt;
    }
    Result<Values> values = ParseServerText(read.text);
    if (!values) {
        // The parse error has no subject of its own; the file name put before it completes the
        // sentence.
        log.Warning("remote config: fetch failed: \"" + file.string() + "\" " + values.error());
        return std::nullopt;
    }
    return std::move(*values);
}

bool LocalRemoteConfig::SetServerValue(const std::filesystem::path& file, const std::string& key,
                                       const std::string& value, Log& log) {
    // Checked before anything is read, because dump() throws on strings that are not UTF-8.
    if (!Utf8::IsValid(key) || !Utf8::IsValid(value)) {
        log.Error("remote config: the value for \"" + Utf8::Shown(key) + "\" is not UTF-8 text; not changed");
        return false;
    }
    Result<std::optional<Json>> read = ReadJsonObject(file);
    if (!read) {
        log.Error("remote config: " + read.error() + "; not changed");
        return false;
    }
    // A missing file starts as an empty object; otherwise the other keys are carried over and
    // written back.
    Json json = read->value_or(Json::object());
    json[key] = ValueFromText(value);
    return WriteJson(file, json, log);
}

bool LocalRemoteConfig::UnsetServerValue(const std::filesystem::path& file, const std::string& key,
                                         Log& log) {
    Result<std::optional<Json>> read = ReadJsonObject(file);
    if (!read) {
        log.Error("remote config: " + read.error() + "; not changed");
        return false;
    }
    if (!*read)
        return true;  // nothing to take away
    Json json = std::move(**read);
    // Zero means the key was not there. That counts as success, and the file is not rewritten.
    if (json.erase(key) == 0)
        return true;
    return WriteJson(file, json, log);
}

bool LocalRemoteConfig::SetServerValue(const std::string& key, const std::string& value) const {
    return SetServerValue(file_, key, value, context_.log);
}

bool LocalRemoteConfig::UnsetServerValue(const std::string& key) const {
    return UnsetServerValue(file_, key, context_.log);
}

}  // namespace wp
