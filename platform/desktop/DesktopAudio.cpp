/*
 * Opens an SDL output device whose callback pulls samples from the mixer, while the frame loop
 * passes new requests in through the feed. A device id of 0 marks the silent state, which the
 * other methods check.
 */
#include "platform/desktop/DesktopAudio.h"

#include <SDL2/SDL.h>

#include <vector>

#include "platform/Engine.h"
#include "platform/audio/Sound.h"

namespace wp::desktop {

DesktopAudio::DesktopAudio(Engine& engine) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log.Warning(std::string("Audio: no sound (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = Sound::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = [](void* self, Uint8* stream, int bytes) { Fill(self, stream, bytes); };
    want.userdata = this;
    // SDL converts to whatever the device really takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        engine_.log.Warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
        // Undone here because the destructor quits the subsystem only when a device is open.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    mixer_.SetMasterVolume(engine_.settings.volume);
    // SDL opens devices paused, so the callback starts only now, with the volume already set.
    SDL_PauseAudioDevice(device_, 0);
}

DesktopAudio::~DesktopAudio() {
    if (device_ != 0) {
        // Closing ends the callback before the mixer it uses is destroyed along with the members.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void DesktopAudio::Fill(void* self, std::uint8_t* stream, int bytes) {
    // SDL counts bytes, the mixer samples: 4096 bytes are 1024 floats.
    static_cast<DesktopAudio*>(self)->mixer_.Mix(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(sizeof(float)));
}

void DesktopAudio::SetPaused(bool paused) {
    if (device_ == 0 || paused == paused_)
        return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

double DesktopAudio::seconds() const {
    return static_cast<double>(mixer_.mixed()) / Sound::kSampleRate;
}

void DesktopAudio::Update() {
    // Called even without a device, so that the sources' pending requests are still taken.
    feed_.Update(engine_, device_ != 0 ? &mixer_ : nullptr);
}

}  // namespace wp::desktop
