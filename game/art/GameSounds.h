// The game's sound, all made by our own code at start-up: the effects the sound-effect player names, and one
// light looping music track. Plain sample arithmetic, so that every back end plays the very same sounds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Sound.h"

namespace wp {

class Engine;

class GameSounds {
public:
    // The music's clip name; the effects are named as the sound-effect player's effects are.
    static constexpr const char* kMusic = "Music";

    // The sound of one clip name, made afresh; null for a name the game does not know.
    static std::shared_ptr<const Sound> Make(const std::string& name);
    // Every clip name Make knows, the music last.
    static std::vector<std::string> Names();
    // Makes every sound and registers it in `engine.resources` under its clip name.
    static void Register(Engine& engine);
};

}  // namespace wp
