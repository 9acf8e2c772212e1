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

    // The lock on `directory` (which must exist), or one line saying which process holds it. Never waits.
    static Result<std::shared_ptr<DataFolderLock>> Acquire(const std::filesystem::path& directory);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    DataFolderLock(int fd, std::string key) : fd_(fd), key_(std::move(key)) {}
    int fd_;
    std::string key_;  // the folder, as the process-wide table knows it
};

}  // namespace wp
