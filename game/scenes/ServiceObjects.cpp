#include "game/scenes/ServiceObjects.h"

#include "game/services/AnalyticsManager.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace wp {

void ServiceObjects::Build(Scene& scene) { scene.CreateObject("AnalyticsManager").AddComponent<AnalyticsManager>(); }

}  // namespace wp
