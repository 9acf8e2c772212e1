/*
 * Creates a uniquely named folder on construction and deletes it on destruction; a failed creation
 * leaves the path empty, so the destructor then has nothing to remove.
 */
#include "platform/TempFolder.h"

#include <cstdlib>
#include <system_error>

namespace wp {

TempFolder::TempFolder(std::string_view prefix, Where where) {
    std::error_code ec;
    std::filesystem::path root;
    if (where == Where::Memory && std::filesystem::is_directory("/dev/shm", ec))
        root = "/dev/shm";
    else
        root = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return;
    }
    std::string pattern = (root / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp overwrites the six X's in this buffer, so it holds the real name only after success.
    if (!mkdtemp(pattern.data())) {
        error_ = "cannot make a temporary folder in " + root.string();
        return;
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    if (path_.empty())
        return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace wp
