// The painted pictures kept on disk between runs, so that a start does not paint them again: one file that
// holds every picture of one art version, checked whole when it is read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Resources.h"

namespace wp {

class ArtCache {
public:
    static constexpr const char* kFileName = "art.cache";
    // Larger than the whole painted art.
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // Runs independent parts of a read, perhaps at once on several threads, and returns when all are done.
    using RunAll = std::function<void(const std::vector<std::function<void()>>& parts)>;
    // Registers the pictures of the cache file at `path` in `into`; nothing when they were all read, else why
    // not (missing, unreadable, damaged, or painted by another art version) and `into` is left as it was.
    // `runAll` runs the checking and the copying parts (empty: one after the other on this thread).
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string_view artVersion,
                                           Resources& into, const RunAll& runAll = {});
    // Whether the cache file at `path` says it holds the pictures of `artVersion`: its header alone, for a
    // start-up deciding early whether it will paint (Read still checks the whole file).
    static bool Holds(const std::filesystem::path& path, std::string_view artVersion);
    // Writes every picture of `from` to the cache file at `path` for `artVersion`; nothing, or why not.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view artVersion,
                                            const Resources& from);
};

}  // namespace wp
