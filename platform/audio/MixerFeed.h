// Hands a mixer what the game's audio sources asked for: the clips requested since the last call, the music
// the first source that loops names, and the master volume of the settings. Shared by every back end, so that
// the desktop and the browser sound the same.
#pragma once

#include <string>
#include <vector>

namespace wp {

class Engine;
class Mixer;

class MixerFeed {
public:
    // The music sits under the effects.
    static constexpr float kMusicGain = 0.45f;
    // Real seconds a clip asked for before it is registered waits for it (the desktop game makes its
    // effects while its first frames run): played when it comes within them, dropped after.
    static constexpr double kWaitForClip = 2.0;

    // Takes the requests of `engine`'s active audio sources; with no mixer (no sound device) they are
    // dropped. A clip not registered yet is played once it is (within kWaitForClip); music whose clip is not
    // registered yet starts when it is.
    void Update(Engine& engine, Mixer* mixer);

private:
    struct Waiting {
        std::string clip;
        float gain;
        double until;  // engine real time
    };
    std::vector<Waiting> waiting_;  // asked for before their clips were registered, oldest first
    std::string music_;             // the clip looping now; empty: none
    bool musicMissing_ = false;     // music_ is named but has no clip yet
};

}  // namespace wp
