// The parts of ToneAudio that touch no audio device, shared by the desktop and the web back ends.
#include <algorithm>
#include <cmath>

#include "platform/AudioSource.h"
#include "platform/Engine.h"
#include "platform/desktop/ToneAudio.h"

namespace wp::desktop {

namespace {

constexpr float kToneSeconds = 0.14f;

// Parents come before their children. An inactive object cuts off its whole subtree, active
// children included.
void CollectSources(SceneObject& o, std::vector<AudioSource*>& out) {
    if (!o.activeSelf())
        return;
    if (auto* a = o.GetComponent<AudioSource>())
        out.push_back(a);
    for (const auto& ch : o.children())
        CollectSources(*ch, out);
}

}  // namespace

std::vector<float> ToneAudio::Tone(const std::string& clip, float volume, int rate) {
    std::uint32_t h = 2166136261u;
    // FNV-1a over the bytes; the cast stops bytes above 127 from being sign-extended, so a name
    // hashes alike whether char is signed or not.
    for (char ch : clip)
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    // The remainder, 0 to 12, counts semitones above 440 Hz: 0 gives 440 and 12 gives 880.
    float pitch = 440.0f * std::pow(2.0f, static_cast<float>(h % 13) / 12.0f);  // a note of one octave
    int n = static_cast<int>(kToneSeconds * static_cast<float>(rate));
    std::vector<float> samples(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(rate);
        // The linear rise reaches full level after 2.5 ms; the decay leaves about 2% at 0.14 s
        // (exp(-3.92)), so the cut at the end is small.
        float envelope = std::exp(-t * 28.0f) * std::min(1.0f, t * 400.0f);
        samples[static_cast<std::size_t>(i)] =
            0.25f * std::clamp(volume, 0.0f, 1.0f) * envelope * std::sin(2 * 3.14159265f * pitch * t);
    }
    return samples;
}

// Calls play while raw source pointers are still held, so play must not destroy scene objects.
void ToneAudio::TakePlayed(Engine& engine, const std::function<void(const std::string&, float)>& play) {
    std::vector<AudioSource*> sources;
    if (engine.activeScene())
        for (const auto& r : engine.activeScene()->roots())
            CollectSources(*r, sources);
    for (const auto& r : engine.surviving().roots())
        CollectSources(*r, sources);
    for (AudioSource* a : sources)
        for (const std::string& clip : a->TakePlayed())
            play(clip, a->volume);
}

}  // namespace wp::desktop
