// Plays what the game's audio sources ask for through the page's Web Audio context: the sounds the game
// registered, mixed with the looping music by the shared mixer, as on the desktop.
//
// Back-end rule of this file: sound is a nicety; without Web Audio it says so once and stays silent. A page
// may sound only after the player's first touch, click or key: the context is made then. The page has one
// thread, so the mixer fills blocks on it, which an audio worklet plays on the audio thread a little ahead
// (a script processor where the browser offers no worklet).
#pragma once

#include <string>

#include "platform/audio/Mixer.h"
#include "platform/audio/MixerFeed.h"

namespace wp {
class Engine;
}

namespace wp::web {

class WebAudio {
public:
    explicit WebAudio(Engine& engine);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    // Takes the clips every audio source of the engine requested since the last call and starts them; keeps
    // the music and the master volume as the sources and the settings say.
    void Update();
    bool open() const { return open_; }
    // A hidden page is silent until it shows again, as a paused app on a phone.
    void SetPaused(bool paused);

    // Called by the page's audio code: the next `count` samples into `out`.
    void Fill(float* out, int count) { mixer_.Mix(out, count); }

private:
    Engine& engine_;
    Mixer mixer_;
    bool open_ = false;
    bool paused_ = false;
    MixerFeed feed_;
};

}  // namespace wp::web
