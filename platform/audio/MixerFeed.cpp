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
    // Music named before its clip exists (still being made at start-up) starts once the clip is there.
    if (music != music_ || musicMissing_) {
        std::shared_ptr<const Sound> clip = music.empty() ? nullptr : engine.resources.FindSound(music);
        if (music != music_ || clip)
            mixer->SetMusic(clip, kMusicGain);
        music_ = music;
        musicMissing_ = !music.empty() && !clip;
    }
}

}  // namespace wp
