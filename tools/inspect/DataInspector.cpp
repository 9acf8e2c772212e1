/*
 * Reads the records of a data directory without booting the game and prints them. Each command
 * makes its own Inspector, which resolves the directory and lends its queue, log and clock to the
 * local services through context(). What a service logs while it works collects in that log, and
 * the notification and remote-value commands copy it to the error stream. Only the set and unset
 * actions ask for a change to a record.
 */
#include "tools/inspect/DataInspector.h"

#include <filesystem>
#include <ostream>

#include "game/progress/SaveDataManager.h"
#include "game/services/AnalyticsManager.h"
#include "platform/AppData.h"
#include "platform/FileInput.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/Utf8.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "platform/sdk/SystemWallClock.h"
#include "tools/play/RecordJson.h"

namespace wp::inspect {

namespace {

// The services' plumbing for reading their records outside a running game.
struct Inspector {
    explicit Inspector(const std::string& dataDir) : directory(AppData::Resolve(dataDir)) {}
    std::filesystem::path directory;
    MainThreadQueue mainThread;
    Log log;
    SystemWallClock wallClock;
    // In Events and Notifications the Inspector is declared before the service that receives this
    // context, so it is destroyed after it.
    ServiceContext context() { return {mainThread, log, wallClock, nullptr}; }
    // The error_code overload makes a failed check count as a missing file instead of throwing.
    // Callers ask before they open the record, so a wrong directory ends with a message and exit
    // code 1, not with an empty listing.
    bool Has(const char* file, const char* command, std::ostream& err) const {
        std::error_code ec;
        if (std::filesystem::exists(directory / file, ec))
            return true;
        err << command << ": no " << file << " in " << directory.string() << "\n";
        return false;
    }
};

// The wording has two uses: it is the "type" that show prints, and it completes "expected ..."
// when set refuses a value.
const char* TypeName(AnalyticsManager::RemoteType type) {
    switch (type) {
        case AnalyticsManager::RemoteType::Text:
            return "text";
        case AnalyticsManager::RemoteType::Bool:
            return "true or false";
        case AnalyticsManager::RemoteType::Double:
            return "a number";
        case AnalyticsManager::RemoteType::Int64:
            // Leaves the switch for the final return, so the function has a result on every path.
            break;
    }
    return "a whole number";
}

// The separator is empty only while nothing has been added, so two keys a and b give "a, b" with
// no comma at either end.
std::string KnownKeys() {
    std::string out;
    for (const auto& k : AnalyticsManager::RemoteKeys())
        out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

}  // namespace

int Events(const std::string& dataDir, const std::string& name, std::ostream& out, std::ostream& err) {
    Inspector in(dataDir);
    if (!in.Has(LocalAnalytics::kFileName, "events", err))
        return 1;
    LocalAnalytics analytics(in.directory / LocalAnalytics::kFileName, in.context());
    // Has() found the file, so a service that is not persistent here is reported as a read failure
    // rather than as a list of events.
    if (!analytics.persistent()) {
        err << "events: " << LocalAnalytics::kFileName << " in " << in.directory.string()
            << " cannot be read\n";
        return 1;
    }
    for (const auto& e : name.empty() ? analytics.Events() : analytics.EventsNamed(name)) {
        nlohmann::ordered_json line = play::EventJson(e);
        // An ordered_json keeps insertion order, so a newly added key is printed after the fields
        // that EventJson gave.
        line["wallTime"] = e.wallTime;
        out << play::JsonLine(line) << "\n";
    }
    return 0;
}

int Notifications(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    Inspector in(dataDir);
    if (!in.Has(LocalNotifications::kFileName, "notifications", err))
        return 1;
    // Only looked at: the game that may be running on this folder owns the file.
    LocalNotifications notifications(in.directory / LocalNotifications::kFileName, in.context(),
                                     /*readOnly=*/true);
    for (const auto& e : notifications.Pending())
        out << play::JsonLine(play::NotificationJson(e)) << "\n";
    for (const std::string& line : in.log.LinesSince(0))
        err << "notifications: " << line << "\n";
    // Any logged line makes the exit code 1, even though the pending notifications have already
    // been printed by then.
    return in.log.count() == 0 ? 0 : 1;
}

int RemoteConfig(const std::string& dataDir, const std::vector<std::string>& words, std::ostream& out,
                 std::ostream& err) {
    Inspector in(dataDir);
    const std::filesystem::path file = in.directory / LocalRemoteConfig::kFileName;
    // With no words the action is empty and matches no branch, so the usage message at the end
    // answers it. Each branch also tests the word count, which sends "set KEY" without a value to
    // the same message.
    const std::string action = words.empty() ? "" : words[0];
    if (action == "show" && words.size() == 1) {
        nlohmann::json server = nlohmann::json::object();
        Result<std::optional<nlohmann::json>> read = JsonInput::ReadFile(file);
        if (!read) {
            err << "remote-config: " << Utf8::OneLine(read.error()) << "\n";
            return 1;
        }
        // No Has() call guards this command. When the read gives no document, server stays an
        // empty object and each registered key is still listed, with null as its server value.
        if (*read)
            server = std::move(**read);
        // The lookups by key below need an object; a list or a bare number in the file stops here.
        if (!server.is_object()) {
            err << "remote-config: " << file.string() << " is not a JSON object of keys to values\n";
            return 1;
        }
        // One line a key: its registered default and the server's value, if any.
        for (const auto& k : AnalyticsManager::RemoteKeys()) {
            nlohmann::ordered_json line;
            line["key"] = k.name;
            line["type"] = TypeName(k.type);
            // A default-constructed ordered_json is null, so a key without a default prints null
            // instead of an empty text.
            line["default"] =
                k.defaultText ? nlohmann::ordered_json(k.defaultText) : nlohmann::ordered_json();
            line["server"] =
                server.contains(k.name) ? nlohmann::ordered_json(server[k.name]) : nlohmann::ordered_json();
            out << play::JsonLine(line) << "\n";
        }
        // Keys in the file that the game does not register come last, marked unknown, without a
        // type or a default.
        for (const auto& [key, value] : server.items())
            if (!AnalyticsManager::FindRemoteKey(key))
                out << play::JsonLine(
                           nlohmann::ordered_json{{"key", key}, {"unknown", true}, {"server", value}})
                    << "\n";
        return 0;
    }
    if (action == "set" && words.size() == 3) {
        // Key, encoding and type are checked in this order before anything is written, so a
        // refused argument returns 2 and leaves the file as it was.
        const auto* key = AnalyticsManager::FindRemoteKey(words[1]);
        if (!key) {
            err << "remote-config: unknown key '" << Utf8::OneLine(words[1])
                << "'; known keys: " << KnownKeys() << "\n";
            return 2;
        }
        // The value is bound for a JSON file, and JSON text cannot hold bytes that are not UTF-8.
        if (!Utf8::IsValid(words[2])) {
            err << "remote-config: bad value '" << Utf8::OneLine(words[2]) << "' for " << key->name
                << ": not UTF-8 text\n";
            return 2;
        }
        // The word is wrapped as a remote value and tested against the key's registered type, so
        // it is judged as a value from the server, not as one given locally.
        if (!AnalyticsManager::IsValidRemoteValue(key->type,
                                                  ConfigValue(words[2], ConfigValue::Source::Remote))) {
            err << "remote-config: bad value '" << Utf8::OneLine(words[2]) << "' for " << key->name
                << ": expected " << TypeName(key->type) << "\n";
            return 2;
        }
        // From here on the arguments are good, so a failure concerns the file: exit code 1, with
        // the reasons taken from the log.
        if (!LocalRemoteConfig::SetServerValue(file, words[1], words[2], in.log)) {
            for (const std::string& line : in.log.LinesSince(0))
                err << "remote-config: " << line << "\n";
            return 1;
        }
        return 0;
    }
    if (action == "unset" && words.size() == 2) {
        // A key that show marks as unknown is refused here too, and stays in the file.
        if (!AnalyticsManager::FindRemoteKey(words[1])) {
            err << "remote-config: unknown key '" << Utf8::OneLine(words[1])
                << "'; known keys: " << KnownKeys() << "\n";
            return 2;
        }
        if (!LocalRemoteConfig::UnsetServerValue(file, words[1], in.log)) {
            for (const std::string& line : in.log.LinesSince(0))
                err << "remote-config: " << line << "\n";
            return 1;
        }
        return 0;
    }
    err << "remote-config: expected 'show', 'set KEY VALUE' or 'unset KEY'\n";
    return 2;
}

int SaveShow(const std::string& dataDir, std::ostream& out, std::ostream& err) {
    Inspector in(dataDir);
    if (!in.Has(SaveDataManager::kFileName, "save", err))
        return 1;
    // The read is bounded by the save manager's own size limit, and a failed read ends the command
    // before any parsing.
    const FileInput::Contents file =
        FileInput::Read(in.directory / SaveDataManager::kFileName, SaveDataManager::kMaxFileBytes);
    if (!file.ok()) {
        err << "save: " << Utf8::OneLine(file.error) << "\n";
        return 1;
    }
    // The fresh SaveData supplies the members that the file lacks or holds with a wrong type. Each
    // of them is named on the error stream below, and the exit code is still 0.
    const SaveDataManager::Parsed parsed = SaveDataManager::Parse(file.text, SaveData{});
    if (parsed.outcome == SaveDataManager::Parsed::Outcome::Unreadable) {
        err << "save: " << SaveDataManager::kFileName << " is not save data: " << parsed.error << "\n";
        return 1;
    }
    for (const std::string& member : parsed.repaired)
        err << "save: member '" << member << "' is missing or of the wrong type; shown as a new game's\n";
    // Prints the parsed record written out again, not the file's own text, so the repaired members
    // appear in it with their new-game values.
    out << SaveDataManager::Serialize(parsed.data);
    return 0;
}

}  // namespace wp::inspect
