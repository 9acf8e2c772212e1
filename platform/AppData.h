// The per-application data directory, where the save file and the local services keep their state.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace wp {

class AppData {
public:
    // Environment variable that overrides the default location.
    static constexpr const char* kEnvironmentVariable = "WARDROBE_PAIRS_DATA_DIR";
    static constexpr const char* kApplicationFolder = "wardrobe-pairs";

    explicit AppData(std::filesystem::path directory) : directory_(std::move(directory)) {}

    // The directory chosen by, in order: the --data-dir flag (an empty one counts as not given), the
    // environment variable, $XDG_DATA_HOME/wardrobe-pairs, $HOME/.local/share/wardrobe-pairs,
    // ./wardrobe-pairs-data.
    static std::filesystem::path Resolve(const std::optional<std::string>& flag);

    // Where the game may keep what it can make again (the painted art): $XDG_CACHE_HOME/wardrobe-pairs, else
    // $HOME/.cache/wardrobe-pairs; empty when neither is set.
    static std::filesystem::path CacheFolder();

    // Creates the directory if needed; the reason when it cannot be made, else nothing.
    std::optional<std::string> Ensure() const;

    // The directory as text, without a trailing separator.
    std::string persistentDataPath() const;
    const std::filesystem::path& directory() const { return directory_; }

private:
    std::filesystem::path directory_;
};

}  // namespace wp
