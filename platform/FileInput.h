// Reading a file that someone else may have put in the data or resources folder: only a regular file is
// opened (a pipe or a device never blocks the game), and never more than a limit is read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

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
};

}  // namespace wp
