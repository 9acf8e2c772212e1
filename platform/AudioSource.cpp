/*
 * Queues clip requests with their game time until they are taken, and gathers the active sources
 * by walking the object trees.
 */
#include "platform/AudioSource.h"

#include "platform/Engine.h"

namespace wp {

namespace {
void Collect(SceneObject& o, std::vector<AudioSource*>& out) {
    // An inactive object cuts off its whole subtree, so children that are active themselves are
    // skipped with it.
    if (!o.activeSelf())
        return;
    if (auto* a = o.GetComponent<AudioSource>())
        out.push_back(a);
    for (const auto& ch : o.children())
        Collect(*ch, out);
}
}  // namespace

void AudioSource::PlayOneShot(const AudioClip& clip) {
    if (!clip.name.empty())
        played_.push_back({clip.name, engine().clock.time});
}

std::vector<AudioSource*> AudioSource::Active(const Engine& engine) {
    std::vector<AudioSource*> sources;
    if (engine.activeScene())
        for (const auto& r : engine.activeScene()->roots())
            Collect(*r, sources);
    for (const auto& r : engine.surviving().roots())
        Collect(*r, sources);
    return sources;
}

}  // namespace wp
