/*
 * Targets 60 frames a second without vertical sync and writes the scene name only after
 * Status::Init has run.
 */
#include "game/flow/AppConfig.h"

#include "game/progress/SaveDataManager.h"
#include "platform/Engine.h"

namespace wp {

void AppConfig::Init(Engine& engine, Status::SceneName sceneName) {
    engine.screen.vSyncCount = 0;
    engine.screen.targetFrameRate = 60;
    SaveDataManager::Load(engine);
    Status::Init();
    Status::sceneName = sceneName;
}

}  // namespace wp
