#include "game/progress/SaveDataManager.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "game/flow/Parameters.h"
#include "platform/DurableFile.h"
#include "platform/Engine.h"
#include "platform/FileInput.h"
#include "platform/JsonInput.h"

namespace wp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

std::string Errno(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// Copies members of a parsed object into a record, noting each one that is missing or of the wrong type.
class MemberReader {
public:
    MemberReader(const json& root, std::vector<std::string>& repaired) : root_(root), repaired_(repaired) {}

    void Bool(const char* name, bool& out) {
        const json* v = Find(name);
        if (v && v->is_boolean())
            out = v->get<bool>();
        else
            repaired_.push_back(name);
    }
    void Int(const char* name, std::int32_t& out) {
        const json* v = Find(name);
        if (v && IsInt32(*v))
            out = v->get<std::int32_t>();
        else
            repaired_.push_back(name);
    }
    void Text(const char* name, std::string& out) {
        const json* v = Find(name);
        if (v && v->is_string())
            out = v->get<std::string>();
        else
            repaired_.push_back(name);
    }
    void Ints(const char* name, std::vector<std::int32_t>& out) {
        const json* v = Find(name);
        if (v && v->is_array() && std::all_of(v->begin(), v->end(), IsInt32)) {
            out.clear();
            for (const json& e : *v)
                out.push_back(e.get<std::int32_t>());
        } else {
            repaired_.push_back(name);
        }
    }
    void Bools(const char* name, std::vector<bool>& out) {
        const json* v = Find(name);
        if (v && v->is_array() &&
            std::all_of(v->begin(), v->end(), [](const json& e) { return e.is_boolean(); })) {
            out.clear();
            for (const json& e : *v)
                out.push_back(e.get<bool>());
        } else {
            repaired_.push_back(name);
        }
    }

private:
    static bool IsInt32(const json& v) {
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (!v.is_number_integer())
            return false;
        const auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max();
    }
    const json* Find(const char* name) const {
        auto it = root_.find(name);
        return it == root_.end() ? nullptr : &*it;
    }
    const json& root_;
    std::vector<std::string>& repaired_;
};

// The whole file, or nothing with `error` set; a file larger than any save, or one that is not a regular
// file (a pipe would block the start), is refused unread.
std::optional<std::string> ReadWhole(const std::string& path, std::string& error) {
    FileInput::Result file = FileInput::Read(path, SaveDataManager::kMaxFileBytes);
    if (!file.ok()) {
        error = file.error;
        return std::nullopt;
    }
    return std::move(file.text);
}

// "savedata.corrupt-20250101T120000Z.json" beside the file, with "-2", "-3"... when that name is taken.
std::string CorruptName(const std::string& directory) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = directory + "/" + SaveDataManager::kCorruptPrefix + stamp;
    std::string name = base + ".json";
    for (int n = 2; fs::exists(name); ++n)
        name = base + "-" + std::to_string(n) + ".json";
    return name;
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
    std::string problem;
    const std::optional<json> parsed = JsonInput::Parse(text, problem);
    if (!parsed) {
        result.error = problem.rfind("is ", 0) == 0 ? problem.substr(3) : problem;
        return result;
    }
    const json& root = *parsed;
    if (!root.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    SaveData& d = result.data;
    MemberReader r(root, result.repaired);
    r.Bool("isFirstTime", d.isFirstTime);
    r.Text("dailyBonusEarnedDate", d.dailyBonusEarnedDate);
    r.Int("achievedLevel", d.achievedLevel);
    r.Int("coins", d.coins);
    r.Ints("achievedLevelLog", d.achievedLevelLog);
    r.Int("randomLevel", d.randomLevel);
    r.Bool("isHardLevel", d.isHardLevel);
    r.Int("achievedHardLevel", d.achievedHardLevel);
    r.Int("equipSkinId", d.equipSkinId);
    r.Bools("hasSkins", d.hasSkins);
    r.Int("equipBackgroundId", d.equipBackgroundId);
    r.Bools("hasBackgrounds", d.hasBackgrounds);
    result.outcome = result.repaired.empty() ? Parsed::Outcome::Valid : Parsed::Outcome::Repaired;
    return result;
}

std::string SaveDataManager::Serialize(const SaveData& d) {
    ordered_json o;
    o["isFirstTime"] = d.isFirstTime;
    o["dailyBonusEarnedDate"] = d.dailyBonusEarnedDate;
    o["achievedLevel"] = d.achievedLevel;
    o["coins"] = d.coins;
    o["achievedLevelLog"] = ordered_json::array();
    for (std::int32_t level : d.achievedLevelLog)
        o["achievedLevelLog"].push_back(level);
    o["randomLevel"] = d.randomLevel;
    o["isHardLevel"] = d.isHardLevel;
    o["achievedHardLevel"] = d.achievedHardLevel;
    o["equipSkinId"] = d.equipSkinId;
    o["hasSkins"] = ordered_json::array();
    for (bool owned : d.hasSkins)
        o["hasSkins"].push_back(owned);
    o["equipBackgroundId"] = d.equipBackgroundId;
    o["hasBackgrounds"] = ordered_json::array();
    for (bool owned : d.hasBackgrounds)
        o["hasBackgrounds"].push_back(owned);
    // A date set by hand with broken UTF-8 must not stop the save: such bytes become U+FFFD.
    return o.dump(4, ' ', false, ordered_json::error_handler_t::replace) + "\n";
}

void SaveDataManager::AddNewSkins() {
    if (saveData)
        Extend(saveData->hasSkins, Parameters::Entity().skinSprites.size());
}

void SaveDataManager::AddNewBackgrounds() {
    if (saveData)
        Extend(saveData->hasBackgrounds, Parameters::Entity().backgroundSprites.size());
}

void SaveDataManager::Init() {
    if (!saveData)
        saveData = std::make_unique<SaveData>();
    SaveData& d = *saveData;
    d.isHardLevel = false;
    d.isFirstTime = true;
    d.achievedLevel = 0;
    d.coins = 0;
    d.achievedHardLevel = 0;
    d.equipSkinId = 0;
    d.equipBackgroundId = 0;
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
    const std::optional<std::string> error = DurableFile::Write(path, Serialize(*saveData));
    if (!error) {
        unsavedPath_.clear();
        return true;
    }
    unsavedPath_ = path;
    engine.log.Error("Save failed, progress kept in memory until the next save: " + *error);
    return false;
}

void SaveDataManager::Load(Engine& engine) {
    std::lock_guard lock(mutex_);
    const std::string path = GetSaveDataFilePath(engine);
    const std::string directory = engine.appData.persistentDataPath();
    RemoveTemporaries(directory);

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

    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) {
        // The normal first start (a file this process wrote and that vanished since counts the same).
        saveData = std::make_unique<SaveData>();
        Init();
        SaveLocked(engine);
        return;
    }

    std::string error;
    std::optional<std::string> text = ReadWhole(path, error);
    Parsed parsed = text ? Parse(*text, SaveData()) : Parsed{.error = error};
    if (parsed.outcome == Parsed::Outcome::Unreadable) {
        // Never overwrite what we could not read: keep it for a person to look at.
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
    if (parsed.outcome == Parsed::Outcome::Repaired)
        engine.log.Warning("Save data " + path + ": new-game values used for missing or mistyped members: " +
                           Join(parsed.repaired));

    saveData = std::make_unique<SaveData>(std::move(parsed.data));
    const Parameters& p = Parameters::Entity();
    const bool shortSkins = saveData->hasSkins.size() < p.skinSprites.size();
    const bool shortBackgrounds = saveData->hasBackgrounds.size() < p.backgroundSprites.size();
    if (shortSkins)
        AddNewSkins();
    if (shortBackgrounds)
        AddNewBackgrounds();
    // One write covers both lists when both catalogues grew.
    if (shortSkins || shortBackgrounds)
        SaveLocked(engine);
}

}  // namespace wp
