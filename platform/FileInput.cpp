#include "platform/FileInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace wp {

namespace {

FileInput::Contents Fail(FileInput::Contents::Outcome outcome, std::string error) {
    FileInput::Contents r;
    r.outcome = outcome;
    r.error = std::move(error);
    return r;
}

}  // namespace

FileInput::Contents FileInput::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    using Outcome = Contents::Outcome;
    std::string name(1, '"');
    name.append(path.string()).push_back('"');
    // Non-blocking, so that opening a pipe with no writer returns at once; the type is checked before any
    // read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            return Fail(Outcome::Missing, name + " does not exist");
        return Fail(Outcome::Failed, "cannot read " + name + ": " + std::strerror(e));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Fail(Outcome::Failed, "cannot read " + name + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return Fail(Outcome::Refused, name + " is not a regular file");
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return Fail(Outcome::Refused, name + " is " + std::to_string(st.st_size) + " bytes, more than the " +
                                          std::to_string(maxBytes) + " allowed");
    Contents r;
    r.text.resize(static_cast<std::size_t>(st.st_size));
    std::size_t done = 0;
    // One byte more than the limit is asked for, so that a file that grew since fstat is still refused.
    for (;;) {
        if (done == r.text.size()) {
            if (r.text.size() > maxBytes)
                return Fail(Outcome::Refused,
                            name + " is more than the " + std::to_string(maxBytes) + " bytes allowed");
            r.text.resize(std::min(maxBytes + 1, r.text.size() + 4096));
            if (done == r.text.size())
                break;
        }
        const ssize_t n = ::read(fd, r.text.data() + done, r.text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Fail(Outcome::Failed, "cannot read " + name + ": " + std::strerror(errno));
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    r.text.resize(done);
    r.outcome = Outcome::Read;
    return r;
}

}  // namespace wp
