// Plays what the game's audio sources ask for through an SDL audio device: each requested clip is the sound
// the game registered under its name, mixed with the others and the looping music by the shared mixer.
//
// Back-end rule of this file: sound is a nicety; when no audio device opens, it says so once and stays
// silent. The device's thread only mixes; the frame loop only hands requests over, and never waits for it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerFeed.h"

namespace wp {
class Engine;
}

namespace wp::desktop {

class DesktopAudio {
public:
    explicit DesktopAudio(Engine& engine);
    ~DesktopAudio();
    DesktopAudio(const DesktopAudio&) = delete;
    DesktopAudio& operator=(const DesktopAudio&) = delete;

    // Takes the clips every audio source of the engine requested since the last call and starts them; keeps
    // the music and the master volume as the sources and the settings say.
    void Update();
    bool open() const { return device_ != 0; }
    // A paused application is silent until it resumes, as on a phone.
    void SetPaused(bool paused);
    // Seconds of sound the device has taken so far.
    double seconds() const;

private:
    static void Fill(void* self, std::uint8_t* stream, int bytes);

    Engine& engine_;
    Mixer mixer_;
    std::uint32_t device_ = 0;
    MixerFeed feed_;
    bool paused_ = false;
};

}  // namespace wp::desktop
