/*
 * Both static calls reach the player through Instance, so OnCreated sets Instance and audioSource
 * before it calls ApplySettings; without either, the calls return silently.
 */
#include "game/services/TinyAudio.h"

#include <string>

#include "platform/Engine.h"

namespace wp {

Ref<TinyAudio> TinyAudio::Instance;

void TinyAudio::OnCreated() {
    Instance = Ref<TinyAudio>(this);
    audioSource = Ref<AudioSource>(GetComponent<AudioSource>());
    ApplySettings();
}

void TinyAudio::PlaySE(SE se) {
    if (!Instance || !Instance->audioSource || !Instance->engine().settings.effects)
        return;
    const auto index = static_cast<std::size_t>(se);
    // With nine clips in the list, Purchase (9) is logged here instead of being read past the end.
    if (index >= Instance->seList.size()) {
        Instance->engine().log.Warning("TinyAudio has no clip for sound effect " + std::to_string(index));
        return;
    }
    Instance->audioSource->PlayOneShot(Instance->seList[index]);
}

void TinyAudio::ApplySettings() {
    if (!Instance || !Instance->audioSource)
        return;
    Instance->audioSource->loopClip =
        Instance->engine().settings.music ? Instance->music.name : std::string();
}

}  // namespace wp
