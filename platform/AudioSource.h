// An audio source playing short clips; the back end mixes what it is asked to play.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace wp {

class Engine;

struct AudioClip {
    std::string name;  // a sound registered by the game's sound code; empty: silence
};

class AudioSource : public Component {
public:
    struct Played {
        std::string clip;
        double time;  // game time of the request, seconds
    };

    float volume = 1;
    // A clip looped for as long as this source is active (the music); empty: none.
    std::string loopClip;

    // Plays `clip` once, overlapping whatever this source is already playing.
    void PlayOneShot(const AudioClip& clip);
    // Clips requested since the back end last took them, in order.
    std::vector<Played> TakePlayed() { return std::exchange(played_, {}); }
    std::size_t pendingCount() const { return played_.size(); }

    // The sources of the current scene and of the objects that survive loads whose objects are active, in
    // scene order: what a back end plays.
    static std::vector<AudioSource*> Active(const Engine& engine);

private:
    std::vector<Played> played_;
};

}  // namespace wp
