// One game process per data folder: a lock on a file in the folder, held for as long as the game runs (the
// system lets go of it when the process ends, however it ends), so that two processes never write the same
// save. Within one process the lock is shared: a restart of the game in the same process is still one writer.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/Result.h"

namespace wp {

class DataFolderLock {
public:
    // In the data folder; holds the number of the process that has the folder, for the message.
    static constexpr const char* kFileName = "wardrobe-pairs.lock";

    // In the data folder while a process that was refused the folder asks its holder to come forward.
    static constexpr const char* kForwardFileName = "wardrobe-pairs.forward";

    // The lock on `directory` (which must exist), or one line saying which process holds it. Never waits.
    static Result<std::shared_ptr<DataFolderLock>> Acquire(const std::filesystem::path& directory);
    // Whether another process holds the lock on `directory` now. Never waits.
    static bool HeldElsewhere(const std::filesystem::path& directory);
    // Asks the process holding `directory` to bring its window forward (the player started the game again):
    // a file it looks for, which it removes. False when the file cannot be made.
    static bool AskHolderForward(const std::filesystem::path& directory);
    // Whether another process asked this one to come forward since the last call; the request is taken.
    bool TakeForwardRequest();

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(int fd, std::string key, std::filesystem::path directory)
        : fd_(fd), key_(std::move(key)), directory_(std::move(directory)) {}
    int fd_;
    std::string key_;  // the folder, as the process-wide table knows it
    std::filesystem::path directory_;
};

}  // namespace wp
