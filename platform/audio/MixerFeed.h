// Hands a mixer what the game's audio sources asked for: the clips requested since the last call, the music
// the first source that loops names, and the master volume of the settings. Shared by every back end, so that
// the desktop and the browser sound the same.
#pragma once

#include <string>

namespace wp {

class Engine;
class Mixer;

class MixerFeed {
public:
    // The music sits under the effects.
    static constexpr float kMusicGain = 0.45f;

    // Takes the requests of `engine`'s active audio sources; with no mixer (no sound device) they are
    // dropped, as are clips not registered yet. Music whose clip is not registered yet starts when it is.
    void Update(Engine& engine, Mixer* mixer);

private:
    std::string music_;          // the clip looping now; empty: none
    bool musicMissing_ = false;  // music_ is named but has no clip yet
};

}  // namespace wp
