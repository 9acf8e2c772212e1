#include "game/scenes/ServiceObjects.h"

#include "game/services/AdsManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AttributionManager.h"
#include "game/services/NotificationSetter.h"
#include "game/services/SocialSdkManager.h"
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
}

}  // namespace wp
