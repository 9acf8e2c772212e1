// The player's own choices, kept apart from the progress: sound, vibration, motion and language. The engine
// holds the live record; the back ends and the game read it, the settings screen changes and stores it.
#pragma once

#include <optional>
#include <string>

namespace wp {

class AppData;
class Log;

struct Settings {
    bool effects = true;         // sound effects
    bool music = true;           // the looping music
    float volume = 0.8f;         // master volume, 0 .. 1
    bool vibration = true;       // the vibration cue
    bool reducedMotion = false;  // no confetti, shakes or camera glides; every timing stays
    std::string language;        // a catalogue's language code ("de", "pt_BR"); empty: the system's

    bool operator==(const Settings&) const = default;
};

class SettingsStore {
public:
    // The file beside the save file.
    static constexpr const char* kFileName = "settings.json";
    // How a file that cannot be read is named when kept aside ("settings.damaged-<UTC time>.json"), so that
    // nothing the player had is thrown away.
    static constexpr const char* kAsidePrefix = "settings.damaged-";

    // The stored settings; the defaults when there is no file (one log line) or when it cannot be read (one
    // log line, and the file moved aside). A member missing or of the wrong kind takes its default alone.
    static Settings Load(const AppData& appData, Log& log);
    // The stored settings as they are, for a process that may not change the folder (a second copy of the
    // game telling the player why it stops): the defaults where the file is missing or cannot be read, and
    // nothing is moved or logged.
    static Settings Peek(const AppData& appData);
    // Writes the settings whole, replacing the file at once; an error or nothing.
    static std::optional<std::string> Save(const AppData& appData, const Settings& settings);
};

}  // namespace wp
