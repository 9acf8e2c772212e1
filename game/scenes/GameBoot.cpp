#include "game/scenes/GameBoot.h"

#include "game/flow/Parameters.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SkinScene.h"
#include "platform/DataFolderLock.h"
#include "platform/Engine.h"
#include "platform/Settings.h"

namespace wp {

std::optional<std::string> GameBoot::Boot(Engine& engine, const Options& options, LocalServices& services) {
    if (auto problem = engine.appData.Ensure()) {
        engine.log.Error(*problem);
        return problem;
    }
    // Before anything reads the folder: what a second process read would be stale the moment the first
    // wrote, and what it wrote would be lost.
    Result<std::shared_ptr<DataFolderLock>> lock = DataFolderLock::Acquire(engine.appData.directory());
    if (!lock) {
        engine.log.Error(lock.error());
        return lock.error();
    }
    if (!Parameters::IsLoaded()) {
        if (auto problem = Parameters::Load(engine.resources, engine.log))
            return "Parameters not found: " + *problem;  // the front end shows it on standard error
    }
    LocalServicesOptions local;
    local.dataDirectory = engine.appData.directory();
    local.remoteConfigFile = options.remoteConfigFile;
    local.wallClock = options.wallClock;
    local.adTiming = options.adTiming;
    services = InstallLocalServices(engine, local);
    services.folderLock = std::move(*lock);
    engine.settings = SettingsStore::Load(engine.appData, engine.log);
    ApplyLanguage(engine, options.systemLanguage);
    GameScene::Register(engine);
    SkinScene::Register(engine);
    return std::nullopt;
}

std::optional<std::string> GameBoot::AnotherCopy(Engine& engine, bool systemLanguage) {
    const std::filesystem::path& folder = engine.appData.directory();
    if (!DataFolderLock::HeldElsewhere(folder))
        return std::nullopt;
    // Read only: the folder is the other copy's; this engine never started.
    engine.settings.language = SettingsStore::Peek(engine.appData).language;
    ApplyLanguage(engine, systemLanguage);
    return engine.catalogue.Get(kAlreadyOpen);
}

void GameBoot::ApplyLanguage(Engine& engine, bool systemLanguage) {
    std::string code = engine.settings.language;
    if (code.empty())
        code = systemLanguage ? Catalogue::SystemLanguage() : "en";
    engine.catalogue.Use(code, engine.resources.root() / "locale", engine.log);
}

}  // namespace wp
