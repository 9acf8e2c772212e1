/*
 * Picks the data and cache folders from the environment, creates the data folder on request and
 * hands out its path as text.
 */
#include "platform/AppData.h"

#include <cstdlib>
#include <system_error>

namespace wp {

std::filesystem::path AppData::Resolve(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return *flag;
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) return env;
    // A variable set to an empty text counts as unset, so an empty XDG_DATA_HOME falls through to
    // HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / kApplicationFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / kApplicationFolder;
    return std::filesystem::path("wardrobe-pairs-data");
}

std::filesystem::path AppData::CacheFolder() {
    if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / kApplicationFolder;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".cache" / kApplicationFolder;
    return {};
}

std::optional<std::string> AppData::Ensure() const {
    std::error_code ec;
    std::filesystem::create_directories(directory_, ec);
    // The second test covers a path that gave no error and still is no directory; ec then holds no
    // message, hence the fixed text.
    if (ec || !std::filesystem::is_directory(directory_))
        return "cannot use data directory " + directory_.string() + ": " +
               (ec ? ec.message() : std::string("not a directory"));
    return std::nullopt;
}

std::string AppData::persistentDataPath() const {
    // Stopping at one character keeps the root "/" whole, while "/a//" becomes "/a".
    std::string s = directory_.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace wp
