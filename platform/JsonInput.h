// Parsing JSON that comes from outside (files in the data folder, the tuning record, play-script values):
// refused with one line when it nests deeper or is longer than the game could ever mean, so that nothing
// built from it (copies, dumps, comparisons) recurses without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Result.h"

namespace wp {

class JsonInput {
public:
    // Deeper than any record the game writes or reads by a wide margin.
    static constexpr std::size_t kMaxDepth = 64;
    // Larger than any file of the game's own (the save, the remote values, the schedule, the tuning record).
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    // The value `text` holds, or why not in one line (not JSON, nested deeper than `maxDepth` arrays and
    // objects, longer than `maxBytes`), phrased to follow the name of what was read: "is not valid JSON".
    static Result<nlohmann::json> Parse(std::string_view text, std::size_t maxDepth = kMaxDepth,
                                        std::size_t maxBytes = kMaxFileBytes);

    // The file read as FileInput does and parsed as above: its value; nothing when no file is there (for the
    // caller, usually the normal first start); or why a file that is there is unusable, naming the file.
    static Result<std::optional<nlohmann::json>> ReadFile(const std::filesystem::path& path,
                                                          std::size_t maxBytes = kMaxFileBytes);
};

}  // namespace wp
