// Reading a file that someone else may have put in the data or resources folder: only a regular file is
// opened (a pipe or a device never blocks the game), and never more than a limit is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace wp {

class FileInput {
public:
    struct Contents {
        enum class Outcome {
            Read,     // `text` holds the whole file
            Missing,  // nothing at the path: usually the normal first start
            Refused,  // there, but not a regular file, or larger than the limit
            Failed,   // there, but the system would not let us read it (permission, I/O error)
        };
        Outcome outcome = Outcome::Missing;
        std::string text;
        std::string error;  // one line naming the file and the reason, for every outcome but Read
        bool ok() const { return outcome == Outcome::Read; }
    };

    // The whole file at `path`, if it is a regular file of at most `maxBytes` bytes.
    static Contents Read(const std::filesystem::path& path, std::size_t maxBytes);

    // The whole file at `path` as Read takes it (the same checks, the same messages), mapped into memory
    // instead of copied, for a large file that is read through once; `bytes` is valid while this lives.
    // Where the file cannot be mapped it is read as Read does. Only for files that are replaced whole (by
    // a rename), never cut short in place while they are read.
    class Mapped {
    public:
        Contents::Outcome outcome = Contents::Outcome::Missing;
        std::string error;
        std::string_view bytes;
        bool ok() const { return outcome == Contents::Outcome::Read; }

        Mapped() = default;
        Mapped(Mapped&& other) noexcept;
        Mapped& operator=(Mapped&&) = delete;
        ~Mapped();

    private:
        friend class FileInput;
        void* map_ = nullptr;
        std::size_t mapped_ = 0;
        std::string read_;  // the file's bytes where it was read rather than mapped
    };
    static Mapped Map(const std::filesystem::path& path, std::size_t maxBytes);
};

}  // namespace wp
