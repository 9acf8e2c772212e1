#include "platform/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace wp {

namespace {

std::mutex& TableMutex() {
    static std::mutex m;
    return m;
}

// The locks this process holds, by folder; a second boot in the same process shares the first one's.
std::map<std::string, std::weak_ptr<DataFolderLock>>& Held() {
    static std::map<std::string, std::weak_ptr<DataFolderLock>> held;
    return held;
}

std::string Key(const std::filesystem::path& directory) {
    std::error_code ec;
    const std::filesystem::path canonical = std::filesystem::canonical(directory, ec);
    return (ec ? std::filesystem::absolute(directory, ec) : canonical).string();
}

// The process number written in the lock file, or "" when there is none.
std::string Holder(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    std::string pid = n > 0 ? std::string(text, static_cast<std::size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
        pid.pop_back();
    return pid.find_first_not_of("0123456789") == std::string::npos ? pid : std::string();
}

}  // namespace

Result<std::shared_ptr<DataFolderLock>> DataFolderLock::Acquire(const std::filesystem::path& directory) {
    using Lock = Result<std::shared_ptr<DataFolderLock>>;
    const std::string key = Key(directory);
    std::lock_guard lock(TableMutex());
    if (auto held = Held()[key].lock())
        return held;

    const std::filesystem::path file = directory / kFileName;
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        return Lock::Failure("cannot lock the data folder " + directory.string() + ": " +
                             std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EWOULDBLOCK) {
            const std::string pid = Holder(fd);
            ::close(fd);
            return Lock::Failure("the data folder " + directory.string() +
                                 " is in use by another Wardrobe Pairs" +
                                 (pid.empty() ? std::string() : " (process " + pid + ")") +
                                 "; close it, or give this one another --data-dir");
        }
        // A file system without locks (some network mounts): play on rather than refuse every start.
        if (e != ENOLCK && e != EOPNOTSUPP && e != ENOSYS) {
            ::close(fd);
            return Lock::Failure("cannot lock the data folder " + directory.string() + ": " +
                                 std::strerror(e));
        }
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    // A request left by a copy refused while an earlier holder was closing is not this one's to answer.
    std::error_code ec;
    std::filesystem::remove(directory / kForwardFileName, ec);
    std::shared_ptr<DataFolderLock> made(new DataFolderLock(fd, key, directory));
    Held()[key] = made;
    return made;
}

bool DataFolderLock::HeldElsewhere(const std::filesystem::path& directory) {
    {
        std::lock_guard lock(TableMutex());
        auto it = Held().find(Key(directory));
        if (it != Held().end() && !it->second.expired())
            return false;
    }
    const int fd = ::open((directory / kFileName).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    const bool elsewhere = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // lets go of the lock if it was taken here
    return elsewhere;
}

bool DataFolderLock::AskHolderForward(const std::filesystem::path& directory) {
    const int fd =
        ::open((directory / kForwardFileName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool DataFolderLock::TakeForwardRequest() {
    std::error_code ec;
    return std::filesystem::remove(directory_ / kForwardFileName, ec);
}

DataFolderLock::~DataFolderLock() {
    {
        std::lock_guard lock(TableMutex());
        auto it = Held().find(key_);
        if (it != Held().end() && it->second.expired())
            Held().erase(it);
    }
    // Closing lets go of the lock; the file stays, so that no second process ever locks a file of its own.
    ::close(fd_);
}

}  // namespace wp
