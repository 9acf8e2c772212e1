#include "platform/Settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/AppData.h"
#include "platform/Log.h"

namespace wp {

namespace {

constexpr std::size_t kMaxFileBytes = 64 * 1024;  // a settings file is a few hundred bytes

// A language code as the catalogues name them: letters, an optional region after "_".
bool PlainLanguageCode(const std::string& code) {
    if (code.size() > 16)
        return false;
    for (char c : code)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'))
            return false;
    return true;
}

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
            if (std::isfinite(v))
                field = static_cast<float>(std::clamp(v, 0.0, 1.0));
        }
    } else {
        if (it->is_string() && PlainLanguageCode(it->get<std::string>()))
            field = it->get<std::string>();
    }
}

}  // namespace

Settings SettingsStore::Load(const AppData& appData, Log& log) {
    const std::filesystem::path path = appData.directory() / kFileName;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log.Info("Settings: no settings.json yet, using the defaults");
        return {};
    }
    std::string problem;
    nlohmann::json j;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "not a regular file";
    } else if (std::filesystem::file_size(path, ec) > kMaxFileBytes) {
        problem = "larger than " + std::to_string(kMaxFileBytes / 1024) + " KB";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        j = nlohmann::json::parse(text.str(), nullptr, false);
        if (!in || j.is_discarded())
            problem = "not valid JSON";
        else if (!j.is_object())
            problem = "not a JSON object";
    }
    if (!problem.empty()) {
        const std::filesystem::path aside = appData.directory() / kAsideName;
        std::filesystem::rename(path, aside, ec);
        log.Warning("Settings: settings.json is " + problem + "; using the defaults" +
                    (ec ? " (it could not be moved aside: " + ec.message() + ")"
                        : ", the file kept as " + std::string(kAsideName)));
        return {};
    }
    Settings s;
    Take(j, "effects", s.effects);
    Take(j, "music", s.music);
    Take(j, "volume", s.volume);
    Take(j, "vibration", s.vibration);
    Take(j, "reducedMotion", s.reducedMotion);
    Take(j, "language", s.language);
    return s;
}

std::optional<std::string> SettingsStore::Save(const AppData& appData, const Settings& s) {
    const nlohmann::json j = {{"effects", s.effects},
                              {"music", s.music},
                              {"volume", s.volume},
                              {"vibration", s.vibration},
                              {"reducedMotion", s.reducedMotion},
                              {"language", s.language}};
    std::string error;
    if (!appData.Ensure(error))
        return error;
    const std::filesystem::path path = appData.directory() / kFileName;
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << j.dump(4) << "\n";
        out.flush();
        if (!out)
            return "cannot write " + temporary.string();
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec)
        return "cannot replace " + path.string() + ": " + ec.message();
    return std::nullopt;
}

}  // namespace wp
