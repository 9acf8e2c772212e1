// The one way the game writes a file: the new text reaches the disk whole, or the old file stays as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace wp {

class DurableFile {
public:
    // Temporaries are named after the file with this suffix and six random characters; one left behind by a
    // killed process is never needed and may be removed.
    static constexpr const char* kTemporarySuffix = ".tmp-";

    // Replaces `path` with `text`: a temporary file beside it is written, flushed to the disk and closed
    // (each step checked), renamed over `path`, and the folder flushed so that the rename survives a power
    // cut. Creates the folder when it is missing. On any failure `path` is left untouched, the temporary is
    // removed and the reason is returned (one line naming the file); nothing on success.
    static std::optional<std::string> Write(const std::filesystem::path& path, std::string_view text);

    // True for a name that Write gives its temporaries for `fileName` (a bare name, no folder).
    static bool IsTemporaryOf(std::string_view name, std::string_view fileName);

    // A name in `folder` that nothing has, for keeping a damaged file aside where a person can find it:
    // `prefix`, the UTC time and ".json" ("savedata.corrupt-20250101T120000Z.json"), with "-2", "-3"...
    // before ".json" when that name is taken (by anything, a dangling link included).
    static std::filesystem::path AsideName(const std::filesystem::path& folder, std::string_view prefix);
};

}  // namespace wp
