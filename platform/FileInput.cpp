#include "platform/FileInput.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace wp {

namespace {

FileInput::Contents Fail(FileInput::Contents::Outcome outcome, std::string error) {
    FileInput::Contents r;
    r.outcome = outcome;
    r.error = std::move(error);
    return r;
}

// Opens `path` for reading if it is a regular file of at most `maxBytes` bytes: its descriptor and size, or
// -1 and why not in `failure`. `name` is the path as messages quote it.
int Open(const std::filesystem::path& path, std::size_t maxBytes, const std::string& name,
         FileInput::Contents& failure, std::size_t& size) {
    using Outcome = FileInput::Contents::Outcome;
    // Non-blocking, so that opening a pipe with no writer returns at once; the type is checked before any
    // read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR)
            failure = Fail(Outcome::Missing, name + " does not exist");
        else
            failure = Fail(Outcome::Failed, "cannot read " + name + ": " + std::strerror(e));
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        failure = Fail(Outcome::Failed, "cannot read " + name + ": " + std::strerror(errno));
    else if (!S_ISREG(st.st_mode))
        failure = Fail(Outcome::Refused, name + " is not a regular file");
    else if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        failure =
            Fail(Outcome::Refused, name + " is " + std::to_string(st.st_size) + " bytes, more than the " +
                                       std::to_string(maxBytes) + " allowed");
    else {
        size = static_cast<std::size_t>(st.st_size);
        return fd;
    }
    ::close(fd);
    return -1;
}

std::string Quoted(const std::filesystem::path& path) {
    std::string name(1, '"');
    name.append(path.string()).push_back('"');
    return name;
}

struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
};

}  // namespace

FileInput::Contents FileInput::Read(const std::filesystem::path& path, std::size_t maxBytes) {
    using Outcome = Contents::Outcome;
    const std::string name = Quoted(path);
    Contents failure;
    std::size_t size = 0;
    const int fd = Open(path, maxBytes, name, failure, size);
    if (fd < 0)
        return failure;
    Closer closer{fd};
    Contents r;
    // Room for a byte more than the file, so that its end is seen without growing the buffer, and one byte
    // more than the limit at most, so that a file that grew since fstat is still refused.
    r.text.resize(std::min(maxBytes, size) + 1);
    std::size_t done = 0;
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

FileInput::Mapped::Mapped(Mapped&& other) noexcept
    : outcome(other.outcome),
      error(std::move(other.error)),
      map_(std::exchange(other.map_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      read_(std::move(other.read_)) {
    bytes = map_ ? other.bytes : std::string_view(read_);
    other.bytes = {};
}

FileInput::Mapped::~Mapped() {
    if (map_)
        ::munmap(map_, mapped_);
}

FileInput::Mapped FileInput::Map(const std::filesystem::path& path, std::size_t maxBytes) {
    Mapped m;
    Contents failure;
    std::size_t size = 0;
    const int fd = Open(path, maxBytes, Quoted(path), failure, size);
    if (fd < 0) {
        m.outcome = failure.outcome;
        m.error = std::move(failure.error);
        return m;
    }
    Closer closer{fd};
    if (size > 0) {
        int flags = MAP_PRIVATE;
#if defined(MAP_POPULATE)
        flags |= MAP_POPULATE;  // the pages in one go rather than a fault each
#endif
        void* at = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
        if (at == MAP_FAILED) {
            // A file system that cannot map: read as usual.
            Contents read = Read(path, maxBytes);
            m.outcome = read.outcome;
            m.error = std::move(read.error);
            m.read_ = std::move(read.text);
            m.bytes = m.read_;
            return m;
        }
        m.map_ = at;
        m.mapped_ = size;
        m.bytes = std::string_view(static_cast<const char*>(at), size);
    }
    m.outcome = Contents::Outcome::Read;
    return m;
}

}  // namespace wp
