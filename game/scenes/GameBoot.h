// Start-up shared by every front end: the data directory, the tuning record, the local services and the
// scenes. A front end calls Boot once on a fresh engine, then loads "Game".
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdk/LocalServices.h"

namespace wp {

class Engine;

class GameBoot {
public:
    struct Options {
        // Where the local services' remote values come from; empty: remote_config.json in the data directory.
        std::filesystem::path remoteConfigFile;
        std::shared_ptr<WallClock> wallClock;  // null: the system clock
        AdSimulator::Timing adTiming;
        // With no language chosen in the settings: true follows the user's locale (the game for a player),
        // false keeps English (tests and tools, whose outputs must not depend on the machine).
        bool systemLanguage = false;
    };

    // Why the game cannot start (the log told too), or nothing once it has: the data directory cannot be
    // made, another process has it (one process per data folder; the lock is held in `services`), or the
    // tuning record is missing or invalid.
    static std::optional<std::string> Boot(Engine& engine, const Options& options, LocalServices& services);
    // For a front end whose Boot failed: when another copy of the game has the data folder, what the player
    // is told, in the language chosen in the settings (else the locale's when `systemLanguage` holds);
    // nothing when the failure was another. (The front end then asks the open copy forward:
    // DataFolderLock::AskHolderForward.)
    static std::optional<std::string> AnotherCopy(Engine& engine, bool systemLanguage);
    // What the player is told then, the catalogue's key.
    static constexpr const char* kAlreadyOpen = "Wardrobe Pairs is already open: play on in its window.";
    // Switches the catalogue to the settings' language, or to the locale's when none is chosen and
    // `systemLanguage` holds.
    static void ApplyLanguage(Engine& engine, bool systemLanguage);
};

}  // namespace wp
