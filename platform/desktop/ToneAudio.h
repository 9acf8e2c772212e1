// Plays the clips the game's audio sources ask for through SDL audio, as short synthesised tones (one pitch
// per clip name), since the game ships no sound files.
//
// Back-end rule of this file: sound is a nicety; when no audio device opens, it says so once and stays
// silent.
#pragma once

#include <cstdint>
#include <string>

namespace wp {
class Engine;
}

namespace wp::desktop {

class ToneAudio {
public:
    explicit ToneAudio(Engine& engine);
    ~ToneAudio();
    ToneAudio(const ToneAudio&) = delete;
    ToneAudio& operator=(const ToneAudio&) = delete;

    // Takes the clips every audio source of the engine requested since the last call, and queues their tones.
    void Update();
    bool open() const { return device_ != 0; }

private:
    void Queue(const std::string& clip, float volume);

    Engine& engine_;
    std::uint32_t device_ = 0;
};

}  // namespace wp::desktop
