/*
 * Keeps the player's settings as a JSON object in the app data folder. Peek and Load both go
 * through FromJson, which starts from the defaults and lets Take replace a field only when its key
 * holds a usable value, so one bad entry costs only itself. Peek neither logs nor moves anything;
 * Load reports what it found and moves a damaged file aside.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/AppData.h"
#include "platform/DurableFile.h"
#include "platform/JsonInput.h"
#include "platform/Log.h"

namespace wp {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;  // a settings file is a few hundred bytes

// A language code as the catalogues name them: letters, an optional region after "_".
bool PlainLanguageCode(const std::string& code) {
    // Only length and characters are checked, not whether a catalogue exists for the code; an
    // empty string is accepted too.
    if (code.size() > 16)
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}

// Copies one key into the field, choosing the test by the field's type. A missing key or a value
// of another type leaves the field as it was: the string "true" does not set a bool.
template <class T>
void Take(const nlohmann::json& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end())
        return;
    if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean())
            field = it->get<bool>();
    } else if constexpr (std::is_same_v<T, float>) {
        if (it->is_number()) {
            const double v = it->get<double>();
            // Clamping cannot bring a NaN into range, so values that are not finite are dropped
            // first. Of the rest, 1.7 becomes 1 and -3 becomes 0.
            if (std::isfinite(v))
                field = static_cast<float>(std::clamp(v, 0.0, 1.0));
        }
    } else {
        if (it->is_string() && PlainLanguageCode(it->get<std::string>()))
            field = it->get<std::string>();
    }
}

Settings FromJson(const nlohmann::json& j) {
    Settings s;
    Take(j, "effects", s.effects);
    Take(j, "music", s.music);
    Take(j, "volume", s.volume);
    Take(j, "vibration", s.vibration);
    Take(j, "reducedMotion", s.reducedMotion);
    Take(j, "language", s.language);
    return s;
}

}  // namespace

Settings SettingsStore::Peek(const AppData& appData) {
    Result<std::optional<nlohmann::json>> read =
        JsonInput::ReadFile(appData.directory() / kFileName, kMaxFileBytes);
    // The order of the tests matters: each one makes the next dereference valid, from a successful
    // read, to a value present, to an object.
    return read && *read && (*read)->is_object() ? FromJson(**read) : Settings{};
}

Settings SettingsStore::Load(const AppData& appData, Log& log) {
    const std::filesystem::path path = appData.directory() / kFileName;
    Result<std::optional<nlohmann::json>> read = JsonInput::ReadFile(path, kMaxFileBytes);
    // A read that succeeds without a value means there is no file yet, so this is logged as
    // information and nothing is moved.
    if (read && !*read) {
        log.Info("Settings: no settings.json yet, using the defaults");
        return {};
    }
    if (!read || !(*read)->is_object()) {
        const std::string error = !read ? read.error() : path.string() + " is not a JSON object";
        // Kept aside rather than overwritten by the next save, so that nothing the player had is lost.
        // Each damaged file gets a name of its own: a second one must not replace the first.
        const std::filesystem::path aside = DurableFile::AsideName(appData.directory(), kAsidePrefix);
        // A failed rename is reported through ec instead of thrown, so the game still gets its
        // defaults and the log says why the file stayed.
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        log.Warning("Settings: " + error + "; using the defaults" +
                    (ec ? " (it could not be moved aside: " + ec.message() + ")"
                        : ", the file kept as " + aside.filename().string()));
        return {};
    }
    return FromJson(**read);
}

std::optional<std::string> SettingsStore::Save(const AppData& appData, const Settings& s) {
    // These keys must match the ones FromJson takes; a key that differs would be ignored on
    // loading and its field would fall back to the default.
    const nlohmann::json j = {{"effects", s.effects},
                              {"music", s.music},
                              {"volume", s.volume},
                              {"vibration", s.vibration},
                              {"reducedMotion", s.reducedMotion},
                              {"language", s.language}};
    return DurableFile::Write(appData.directory() / kFileName, j.dump(4) + "\n");
}

}  // namespace wp
