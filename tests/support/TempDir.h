// A fresh directory under the system's temporary folder, removed with everything in it at the end of a test.
#pragma once

#include <filesystem>

namespace wp::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace wp::test
