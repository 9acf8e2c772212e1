// An audio source playing short clips; the back end mixes what it is asked to play.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/Component.h"

namespace wp {

struct AudioClip {
    std::string name;  // a clip registered by the art code; empty: silence
};

class AudioSource : public Component {
public:
    float volume = 1;
    // Plays `clip` once, overlapping whatever this source is already playing.
    void PlayOneShot(const AudioClip& clip) {
        if (!clip.name.empty()) played_.push_back(clip.name);
    }
    // Clips requested since the back end last took them.
    std::vector<std::string> TakePlayed() { return std::exchange(played_, {}); }
    std::size_t pendingCount() const { return played_.size(); }

private:
    std::vector<std::string> played_;
};

}  // namespace wp
