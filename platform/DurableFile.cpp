#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace wp {
namespace {

std::string Reason(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

}  // namespace

std::optional<std::string> DurableFile::Write(const std::filesystem::path& path, std::string_view text) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);  // a failure shows at the create below

    std::string temporary = (folder / (path.filename().string() + kTemporarySuffix + "XXXXXX")).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return Reason("cannot create a file in " + folder.string(), errno);
    // Every step below that fails closes (if still open) and removes the temporary, so `path` never changes.
    auto fail = [&](const std::string& what, int error, bool open) -> std::optional<std::string> {
        if (open)
            ::close(fd);
        ::unlink(temporary.c_str());
        return Reason(what, error);
    };
    ::fchmod(fd, 0644);  // mkstemp makes it private; the files are the player's to read
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write " + temporary, n == 0 ? ENOSPC : errno, true);
        done += static_cast<std::size_t>(n);
    }
    // The data is on the disk only once fsync says so; a full disk may first show here or at the close.
    if (::fsync(fd) != 0)
        return fail("cannot flush " + temporary + " to the disk", errno, true);
    if (::close(fd) != 0)
        return fail("cannot close " + temporary, errno, false);
    if (::rename(temporary.c_str(), path.c_str()) != 0)
        return fail("cannot replace " + path.string(), errno, false);
    // The rename is durable only once the folder itself is on the disk. By now the new text is in place, so
    // a folder that cannot be flushed (some file systems refuse) is no reason to report a failure.
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return std::nullopt;
}

bool DurableFile::IsTemporaryOf(std::string_view name, std::string_view fileName) {
    const std::string prefix = std::string(fileName) + kTemporarySuffix;
    return name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix;
}

std::filesystem::path DurableFile::AsideName(const std::filesystem::path& folder, std::string_view prefix) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = (folder / prefix).string() + stamp;
    std::filesystem::path name = base + ".json";
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(name, ec)); ++n)
        name = base + "-" + std::to_string(n) + ".json";
    return name;
}

}  // namespace wp
