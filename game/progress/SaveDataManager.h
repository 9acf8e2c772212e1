// Keeps the one live progress record and its file "savedata.json" in the data directory: reads it at every
// scene start, writes the whole record whenever a caller asks, and survives crashes, bad files and full
// disks.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/progress/SaveData.h"

namespace wp {

class Engine;

class SaveDataManager {
public:
    static constexpr const char* kFileName = "savedata.json";
    // Files that are not valid save data are moved aside under this prefix, a UTC time stamp and ".json".
    static constexpr const char* kCorruptPrefix = "savedata.corrupt-";
    // A save writes a temporary file of this prefix first (the durable writer's name for it); one left by a
    // crash is removed by Load.
    static constexpr const char* kTemporaryPrefix = "savedata.json.tmp-";
    // A larger file is not save data (the record is a few hundred bytes).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // The live record; replaced by a new object on every Load, empty before the first.
    static inline std::unique_ptr<SaveData> saveData;

    // The data directory as the platform gives it, with "/savedata.json" appended.
    static std::string GetSaveDataFilePath(const Engine& engine);

    // Reads the file into a new record, or starts a new game and writes it when there is none. Grows the
    // owned lists to the tuning record's catalogues (and then writes once). A file that is not save data is
    // moved aside (one log line) and play goes on with the record this process already holds, else a new
    // game; members missing or of the wrong type take the new-game value and the rest is kept (one log line).
    static void Load(Engine& engine);
    // Resets the live record to a new game (level log, randomLevel and the reserved date kept) and grows its
    // owned lists to the catalogues.
    static void Init();
    // Writes the live record, replacing the file atomically and durably; never two writes at once, whatever
    // the threads. On failure logs one line, leaves the previous file as it was and returns false; the record
    // stays in memory and the next save tries again.
    static bool Save(Engine& engine);
    // Append not-owned entries until the owned list is as long as its catalogue.
    static void AddNewSkins();
    static void AddNewBackgrounds();

    // What a file's text holds, without touching the live record or the disk.
    struct Parsed {
        enum class Outcome {
            Valid,       // every member present and of its type
            Repaired,    // a JSON object, but `repaired` members took the new-game value
            Unreadable,  // not a JSON object at all: `data` is the new game
        };
        Outcome outcome = Outcome::Unreadable;
        SaveData data;
        std::vector<std::string> repaired;  // member names, in file order
        std::string error;                  // why the text is unreadable
    };
    // Parses and checks `text`; `fresh` gives the values of members that are missing or wrong.
    static Parsed Parse(std::string_view text, const SaveData& fresh);
    // The file's text: the twelve members in order, 4-space indentation, one array element a line, UTF-8,
    // ending with a newline.
    static std::string Serialize(const SaveData& data);

private:
    static bool SaveLocked(Engine& engine);
    // Grows the owned lists of the loaded record to the catalogue's sizes; true when either was short.
    static bool GrowOwnedLists();
    // Remembers `data` as what the file at `path` holds now (just written or read).
    static void Remember(const std::string& path, const SaveData& data);

    // The file as this process last wrote or read it: which file it was (device, inode, size and times) and
    // the record it held. A Load that finds that very file takes a copy of the record instead of reading and
    // parsing it again; any change to the file (a new inode at every save of ours) reads it afresh.
    struct FileStamp {
        unsigned long long device = 0, inode = 0, size = 0;
        long long modified = 0, changed = 0;  // nanoseconds since the epoch
        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct Known {
        std::string path;
        FileStamp stamp;
        SaveData data;
    };
    static std::optional<FileStamp> StampOf(const std::string& path);
    static inline std::unique_ptr<Known> known_;
    static inline std::string swept_;        // the folder whose leftover temporaries this process has removed
    static inline std::mutex mutex_;         // held by every write and by Load while it replaces the record
    static inline std::string unsavedPath_;  // the file whose last save failed; empty when all is written
    // The file that could not be read when there was no record yet: the game plays a new game from memory
    // and writes nothing over it until a later Load reads it.
    static inline std::string unreadablePath_;
};

}  // namespace wp
