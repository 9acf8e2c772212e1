#include "platform/audio/MixerFeed.h"

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/audio/Mixer.h"

namespace wp {

void MixerFeed::Update(Engine& engine, Mixer* mixer) {
    std::string music;
    for (AudioSource* a : AudioSource::Active(engine)) {
        for (const AudioSource::Played& p : a->TakePlayed())
            if (mixer)
                mixer->Play(engine.resources.FindSound(p.clip), a->volume);
        if (music.empty())
            music = a->loopClip;
    }
    if (!mixer)
        return;
    mixer->SetMasterVolume(engine.settings.volume);
    if (music != music_) {
        music_ = music;
        mixer->SetMusic(music.empty() ? nullptr : engine.resources.FindSound(music), kMusicGain);
    }
}

}  // namespace wp
