// A fresh folder of our own for a run that must not touch a player's data (tests, benchmarks, the demo, the
// soak, the level report's workers): made on construction, removed with everything in it when it goes.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace wp {

class TempFolder {
public:
    enum class Where {
        Temporary,  // the system's temporary folder
        Memory,     // a memory file system where there is one (flushes to disk cost nothing), else Temporary
    };

    // Makes "<where>/<prefix>-XXXXXX". When that fails, path() is empty and error() says why.
    explicit TempFolder(std::string_view prefix = "wardrobe-pairs-test", Where where = Where::Temporary);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool made() const { return !path_.empty(); }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace wp
