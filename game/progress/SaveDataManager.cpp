#include "game/progress/SaveDataManager.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "game/flow/Parameters.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/FileInput.h"
#include "platform/JsonInput.h"
#include "platform/JsonOutput.h"
#include "platform/Utf8.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// One member read from the file into `out`, which holds the new-game value `fresh` on entry. What can be kept
// is kept (a whole number written as a decimal, the usable entries of a list); a value the game cannot
// have had is treated as missing. False when anything was repaired.
std::optional<std::int32_t> WholeNumber(const json& v) {
    double n = 0;
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                   ? std::optional(static_cast<std::int32_t>(v.get<std::uint64_t>()))
                   : std::nullopt;
    if (v.is_number_integer())
        n = static_cast<double>(v.get<std::int64_t>());
    else if (v.is_number_float())
        n = v.get<double>();
    else
        return std::nullopt;
    // Every number in the record is a count or an index: never negative, never past 32 bits.
    if (!(n >= 0 && n <= std::numeric_limits<std::int32_t>::max()) || n != std::floor(n))
        return std::nullopt;
    return static_cast<std::int32_t>(n);
}

bool Read(const json& v, bool& out, const bool&) {
    if (!v.is_boolean())
        return false;
    out = v.get<bool>();
    return true;
}

bool Read(const json& v, std::int32_t& out, const std::int32_t&) {
    const auto n = WholeNumber(v);
    if (n)
        out = *n;
    return n.has_value();
}

bool Read(const json& v, SaveData::Text& out, const SaveData::Text&) {
    if (!v.is_string() || v.get_ref<const std::string&>().size() > SaveData::kMaxTextBytes)
        return false;
    out = v.get<std::string>();
    return true;
}

bool Read(const json& v, SaveData::LevelLog& out, const SaveData::LevelLog&) {
    if (!v.is_array())
        return false;
    SaveData::LevelLog kept;
    for (const json& e : v)
        if (const auto n = WholeNumber(e))
            kept.push_back(*n);
    bool whole = kept.size() == v.size();
    if (kept.size() > SaveData::kMaxLevelLog) {
        kept.erase(kept.begin(), kept.end() - SaveData::kMaxLevelLog);  // the latest completions count
        whole = false;
    }
    out = std::move(kept);
    return whole;
}

bool Read(const json& v, SaveData::OwnedList& out, const SaveData::OwnedList& fresh) {
    if (!v.is_array())
        return false;
    // Flags belong to item indexes: a bad entry takes the new-game flag of its index, so that the others
    // stay with their items.
    const std::size_t count = std::min(v.size(), SaveData::kMaxOwned);
    bool whole = count == v.size();
    SaveData::OwnedList kept(count, false);
    for (std::size_t i = 0; i < count; ++i) {
        if (v[i].is_boolean()) {
            kept[i] = v[i].get<bool>();
        } else {
            kept[i] = i < fresh.size() && fresh[i];
            whole = false;
        }
    }
    out = std::move(kept);
    return whole;
}

// One writer per member type.
void Write(JsonOutput& out, bool b) {
    out.Bool(b);
}
void Write(JsonOutput& out, std::int32_t n) {
    out.Int(n);
}
void Write(JsonOutput& out, const SaveData::Text& t) {
    out.String(t);
}
void Write(JsonOutput& out, const SaveData::LevelLog& log) {
    out.BeginArray();
    for (const std::int32_t n : log)
        out.Int(n);
    out.EndArray();
}
void Write(JsonOutput& out, const SaveData::OwnedList& flags) {
    out.BeginArray();
    for (const bool f : flags)
        out.Bool(f);
    out.EndArray();
}

// Whether a value would be read back from its file as it is: the bounds the readers above keep to. A record
// set past them by hand is read back trimmed, so only one within them may stand for its file.
bool ReadsBackAsIs(bool) {
    return true;
}
bool ReadsBackAsIs(std::int32_t n) {
    return n >= 0;
}
bool ReadsBackAsIs(const SaveData::Text& t) {
    return t.size() <= SaveData::kMaxTextBytes && Utf8::IsValid(t);
}
bool ReadsBackAsIs(const SaveData::LevelLog& log) {
    return log.size() <= SaveData::kMaxLevelLog &&
           std::all_of(log.begin(), log.end(), [](std::int32_t n) { return n >= 0; });
}
bool ReadsBackAsIs(const SaveData::OwnedList& owned) {
    return owned.size() <= SaveData::kMaxOwned;
}
bool ReadsBackAsIs(const SaveData& d) {
#define WP_CHECK_MEMBER(type, name, value, init) &&ReadsBackAsIs(d.name)
    return true WP_SAVE_DATA_MEMBERS(WP_CHECK_MEMBER);
#undef WP_CHECK_MEMBER
}

// "savedata.corrupt-20250101T120000Z.json" beside the file, with "-2", "-3"... when that name is taken.
std::string CorruptName(const std::string& directory) {
    return DurableFile::AsideName(directory, SaveDataManager::kCorruptPrefix).string();
}

// Temporaries are left only by a save that was killed mid-way; their content is never needed.
void RemoveTemporaries(const std::string& directory) {
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (DurableFile::IsTemporaryOf(name, SaveDataManager::kFileName)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void Extend(std::vector<bool>& owned, std::size_t catalogue) {
    if (owned.size() < catalogue)
        owned.resize(catalogue, false);
}

std::string Join(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

}  // namespace

std::string SaveDataManager::GetSaveDataFilePath(const Engine& engine) {
    return engine.appData.persistentDataPath() + "/" + kFileName;
}

SaveDataManager::Parsed SaveDataManager::Parse(std::string_view text, const SaveData& fresh) {
    Parsed result{.data = fresh};
    const Result<json> parsed = JsonInput::Parse(text);
    if (!parsed) {
        const std::string& problem = parsed.error();
        result.error = problem.rfind("is ", 0) == 0 ? problem.substr(3) : problem;
        return result;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
#define WP_READ_MEMBER(type, name, value, init)                                                   \
    if (auto it = root.find(#name); it == root.end() || !Read(*it, result.data.name, fresh.name)) \
        result.repaired.push_back(#name);
    WP_SAVE_DATA_MEMBERS(WP_READ_MEMBER)
#undef WP_READ_MEMBER
    result.outcome = result.repaired.empty() ? Parsed::Outcome::Valid : Parsed::Outcome::Repaired;
    return result;
}

std::string SaveDataManager::Serialize(const SaveData& d) {
    // Written straight out, members in file order: the game saves at every level's end. A date set by hand
    // with broken UTF-8 must not stop the save: such bytes become U+FFFD.
    JsonOutput out(4);
    out.BeginObject();
#define WP_WRITE_MEMBER(type, name, value, init) \
    out.Key(#name);                              \
    Write(out, d.name);
    WP_SAVE_DATA_MEMBERS(WP_WRITE_MEMBER)
#undef WP_WRITE_MEMBER
    out.EndObject();
    return std::move(out).Take();
}

void SaveDataManager::AddNewSkins() {
    if (saveData)
        Extend(saveData->hasSkins, Parameters::Entity().skinSprites.size());
}

void SaveDataManager::AddNewBackgrounds() {
    if (saveData)
        Extend(saveData->hasBackgrounds, Parameters::Entity().backgroundSprites.size());
}

bool SaveDataManager::GrowOwnedLists() {
    const Parameters& p = Parameters::Entity();
    const bool shortSkins = saveData->hasSkins.size() < p.skinSprites.size();
    const bool shortBackgrounds = saveData->hasBackgrounds.size() < p.backgroundSprites.size();
    if (shortSkins)
        AddNewSkins();
    if (shortBackgrounds)
        AddNewBackgrounds();
    return shortSkins || shortBackgrounds;
}

void SaveDataManager::Init() {
    if (!saveData)
        saveData = std::make_unique<SaveData>();
    SaveData& d = *saveData;
    const SaveData fresh;
#define WP_RESET_MEMBER(type, name, value, init)     \
    if constexpr (SaveData::init == SaveData::Reset) \
        d.name = fresh.name;
    WP_SAVE_DATA_MEMBERS(WP_RESET_MEMBER)
#undef WP_RESET_MEMBER
    AddNewSkins();
    AddNewBackgrounds();
}

bool SaveDataManager::Save(Engine& engine) {
    std::lock_guard lock(mutex_);
    return SaveLocked(engine);
}

bool SaveDataManager::SaveLocked(Engine& engine) {
    if (!saveData) {
        engine.log.Error("Save skipped: no save data has been loaded");
        return false;
    }
    const std::string path = GetSaveDataFilePath(engine);
    if (unreadablePath_ == path)
        return false;  // said once at the load: the file there is the player's, unread
    const std::optional<std::string> error = DurableFile::Write(path, Serialize(*saveData));
    if (!error) {
        unsavedPath_.clear();
        Remember(path, *saveData);
        return true;
    }
    known_.reset();
    unsavedPath_ = path;
    engine.log.Error("Save failed, progress kept in memory until the next save: " + *error);
    return false;
}

// The file's identity and times; empty when it cannot be looked at.
std::optional<SaveDataManager::FileStamp> SaveDataManager::StampOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    FileStamp s;
    s.device = static_cast<unsigned long long>(st.st_dev);
    s.inode = static_cast<unsigned long long>(st.st_ino);
    s.size = static_cast<unsigned long long>(st.st_size);
    s.modified = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    s.changed = static_cast<long long>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    return s;
}

void SaveDataManager::Remember(const std::string& path, const SaveData& data) {
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp || !ReadsBackAsIs(data)) {
        known_.reset();
        return;
    }
    if (!known_)
        known_ = std::make_unique<Known>();
    known_->path = path;
    known_->stamp = *stamp;
    known_->data = data;
}

void SaveDataManager::Load(Engine& engine) {
    std::lock_guard lock(mutex_);
    const std::string path = GetSaveDataFilePath(engine);
    const std::string directory = engine.appData.persistentDataPath();
    // Only a save killed in an earlier run leaves a temporary behind (a failed one removes its own), and
    // this process holds the folder: one sweep a folder is enough.
    if (swept_ != directory) {
        RemoveTemporaries(directory);
        swept_ = directory;
    }

    if (saveData && unsavedPath_ == path) {
        // Re-reading would drop progress the player already made and that we only failed to write.
        saveData = std::make_unique<SaveData>(*saveData);
        AddNewSkins();
        AddNewBackgrounds();
        engine.log.Warning("Save data " + path +
                           " is older than this session's progress; keeping the progress");
        SaveLocked(engine);
        return;
    }

    if (known_ && known_->path == path && unreadablePath_ != path) {
        // The very file this process last wrote or read: its record, without reading and parsing it again.
        if (const std::optional<FileStamp> stamp = StampOf(path); stamp && *stamp == known_->stamp) {
            saveData = std::make_unique<SaveData>(known_->data);
            if (GrowOwnedLists())
                SaveLocked(engine);
            return;
        }
    }

    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        // The normal first start (a file this process wrote and that vanished since counts the same).
        saveData = std::make_unique<SaveData>();
        Init();
        SaveLocked(engine);
        return;
    }

    const FileInput::Contents file = FileInput::Read(path, kMaxFileBytes);
    // A refused file (larger than any save, or not a regular file: a pipe would block the start) is not save
    // data, and is handled below as one that does not parse.
    if (!file.ok() && file.outcome != FileInput::Contents::Outcome::Refused) {
        // Unreadable for now (a permission, an input/output error): not proof of damage, so the file stays
        // where it is and nothing is written over it until it reads again.
        const bool kept = saveData != nullptr;
        if (!kept) {
            saveData = std::make_unique<SaveData>();
            Init();
            unreadablePath_ = path;
        } else {
            saveData = std::make_unique<SaveData>(*saveData);
        }
        AddNewSkins();
        AddNewBackgrounds();
        engine.log.Error("Save data: " + file.error + "; left in place, playing from memory" +
                         (unreadablePath_ == path ? " (a new game, not saved until the file can be read)"
                                                  : " with this session's progress"));
        return;
    }
    unreadablePath_.clear();
    Parsed parsed = file.ok() ? Parse(file.text, SaveData()) : Parsed{.error = file.error};
    if (parsed.outcome == Parsed::Outcome::Unreadable) {
        // Never overwrite what is not save data: keep it for a person to look at.
        const std::string aside = CorruptName(directory);
        std::string moved = "moved to " + aside;
        if (std::rename(path.c_str(), aside.c_str()) != 0)
            moved = Errno("could not be moved to " + aside);
        // Every change is saved as it is made, so the record this process holds is the last good state.
        const bool kept = saveData != nullptr;
        saveData = kept ? std::make_unique<SaveData>(*saveData) : std::make_unique<SaveData>();
        if (!kept)
            Init();
        AddNewSkins();
        AddNewBackgrounds();
        engine.log.Error("Save data " + path + " is unreadable (" + parsed.error + "), " + moved +
                         (kept ? "; continuing with this session's progress" : "; starting a new game"));
        SaveLocked(engine);
        return;
    }
    bool rewrite = false;
    if (parsed.outcome == Parsed::Outcome::Repaired) {
        // The repaired record is written at once, so the original is copied aside only this once.
        const std::string aside = CorruptName(directory);
        const std::optional<std::string> copyError = DurableFile::Write(aside, file.text);
        engine.log.Warning("Save data " + path + ": repaired " + Join(parsed.repaired) +
                           " (new-game values " + "for what was missing or impossible); " +
                           (copyError ? "the original could not be kept: " + *copyError
                                      : "the original is kept as " + aside));
        rewrite = !copyError;
    }

    saveData = std::make_unique<SaveData>(std::move(parsed.data));
    // One write covers both lists and the repairs.
    const bool grown = GrowOwnedLists();
    if (rewrite || grown)
        SaveLocked(engine);
    else if (parsed.outcome == Parsed::Outcome::Valid)
        Remember(path, *saveData);
}

}  // namespace wp
