/*
 * Turns clip names into short tones and appends them to SDL's audio queue. The constructor opens a
 * mono float device; Update walks the scene trees for sources on active objects and passes each
 * taken clip to Queue, which computes the samples. Queued tones play one after another and are not
 * mixed. When opening fails device_ stays 0: Update still takes the clips, but Queue drops them.
 */
#include "platform/desktop/ToneAudio.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <vector>

#include "platform/AudioSource.h"
#include "platform/Engine.h"

namespace wp::desktop {

namespace {
constexpr int kRate = 44100;  // samples per second
constexpr float kToneSeconds = 0.14f;
// A tone is 6174 samples, or 24696 bytes, and this limit is 58800. Starting from an empty queue,
// three tones pass the check (0, 24696 and 49392 bytes waiting); a fourth finds 74088 and is
// dropped, unless playback has drained enough by then.
constexpr Uint32 kMaxQueuedBytes = kRate / 3 * sizeof(float);  // about a third of a second

void CollectSources(SceneObject& o, std::vector<AudioSource*>& out) {
    if (!o.activeSelf())
        return;
    if (auto* a = o.GetComponent<AudioSource>())
        out.push_back(a);
    for (const auto& ch : o.children())
        CollectSources(*ch, out);
}
}  // namespace

ToneAudio::ToneAudio(Engine& engine) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine_.log.Warning(std::string("Audio: no sound (") + SDL_GetError() + ")");
        return;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        engine_.log.Warning(std::string("Audio: no sound device (") + SDL_GetError() + ")");
        // Undone here because the destructor quits the subsystem only when device_ is set.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    // SDL opens a device paused, so queued tones would stay unheard without this.
    SDL_PauseAudioDevice(device_, 0);
}

ToneAudio::~ToneAudio() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void ToneAudio::Update() {
    std::vector<AudioSource*> sources;
    if (engine_.activeScene())
        for (const auto& r : engine_.activeScene()->roots())
            CollectSources(*r, sources);
    for (const auto& r : engine_.surviving().roots())
        CollectSources(*r, sources);
    for (AudioSource* a : sources)
        for (const std::string& clip : a->TakePlayed())
            Queue(clip, a->volume);
}

void ToneAudio::Queue(const std::string& clip, float volume) {
    if (device_ == 0 || SDL_GetQueuedAudioSize(device_) > kMaxQueuedBytes)
        return;
    std::uint32_t h = 2166136261u;
    for (char ch : clip)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    float pitch = 440.0f * std::pow(2.0f, static_cast<float>(h % 13) / 12.0f);  // a note of one octave
    int n = static_cast<int>(kToneSeconds * kRate);
    std::vector<float> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float envelope = std::exp(-t * 28.0f) * std::min(1.0f, t * 400.0f);
        samples[static_cast<std::size_t>(i)] =
            0.25f * std::clamp(volume, 0.0f, 1.0f) * envelope * std::sin(2 * 3.14159265f * pitch * t);
    }
    SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size() * sizeof(float)));
}

}  // namespace wp::desktop
