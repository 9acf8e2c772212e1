#include "game/scenes/ServiceObjects.h"

#include "game/screens/KeyboardNavigator.h"
#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NotificationSetter.h"
#include "game/services/SocialSdkManager.h"
#include "game/services/TinyAudio.h"
#include "platform/AudioSource.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace wp {

void ServiceObjects::Build(Scene& scene) {
    scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>();
    // The attribution manager's first frame uses the social and ads managers, so they come before it.
    scene.CreateObject("AdsManager").AddComponent<AdsManager>();
    scene.CreateObject("SocialSdkManager").AddComponent<SocialSdkManager>();
    scene.CreateObject("AttributionManager").AddComponent<AttributionManager>();
    scene.CreateObject("NotificationSetter").AddComponent<NotificationSetter>();

    // The sound-effect player belongs to each scene; the clips are named as the effects are.
    SceneObject& audio = scene.CreateObject("TinyAudio");
    audio.AddComponent<AudioSource>();
    auto& tinyAudio = audio.AddComponent<TinyAudio>();
    tinyAudio.seList = {{"GetCoin"},   {"Hit"},  {"Complete"}, {"Match"},  {"Mismatch"},
                        {"HeartLost"}, {"Fail"}, {"CoinTick"}, {"Button"}, {"Purchase"}};
    tinyAudio.music = {"Music"};

    // Keyboard play in every scene.
    scene.CreateObject("KeyboardNavigator").AddComponent<KeyboardNavigator>();
}

}  // namespace wp
