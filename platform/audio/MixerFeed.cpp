#include "platform/audio/MixerFeed.h"

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/audio/Mixer.h"

namespace wp {

void MixerFeed::Update(Engine& engine, Mixer* mixer) {
    const double now = engine.clock.realTime;
    // What waited for its clip goes first, in the order it was asked for.
    std::erase_if(waiting_, [&](const Waiting& w) {
        std::shared_ptr<const Sound> clip = engine.resources.FindSound(w.clip);
        const bool done = clip || !mixer || now > w.until;
        if (clip && mixer)
            mixer->Play(std::move(clip), w.gain);
        return done;
    });
    std::string music;
    for (AudioSource* a : AudioSource::Active(engine)) {
        for (const AudioSource::Played& p : a->TakePlayed()) {
            if (!mixer)
                continue;
            if (std::shared_ptr<const Sound> clip = engine.resources.FindSound(p.clip))
                mixer->Play(std::move(clip), a->volume);
            else if (!p.clip.empty())
                waiting_.push_back({p.clip, a->volume, now + kWaitForClip});
        }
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
