#include "game/scenes/GameBoot.h"

#include "game/flow/Parameters.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SkinScene.h"
#include "platform/Engine.h"

namespace wp {

bool GameBoot::Boot(Engine& engine, const Options& options, LocalServices& services, std::string& error) {
    if (!engine.appData.Ensure(error)) {
        engine.log.Error(error);
        return false;
    }
    if (!Parameters::IsLoaded() && !Parameters::Load(engine.resources, engine.log)) {
        error = "Parameters not found";
        return false;
    }
    LocalServicesOptions local;
    local.dataDirectory = engine.appData.directory();
    local.remoteConfigFile = options.remoteConfigFile;
    local.wallClock = options.wallClock;
    local.adTiming = options.adTiming;
    services = InstallLocalServices(engine, local);
    GameScene::Register(engine);
    SkinScene::Register(engine);
    return true;
}

}  // namespace wp
