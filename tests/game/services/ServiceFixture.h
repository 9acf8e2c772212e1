// A booted game with a hand-set wall clock and a scene that holds nothing but the service managers, so that
// each manager's behaviour can be watched through the local services.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/ServiceObjects.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/ManualWallClock.h"

namespace wp::test {

class ServiceFixture : public ::testing::Test {
public:
protected:
    static constexpr const char* kScene = "Services";

    ServiceFixture() {
        GameBoot::Options options;
        options.wallClock = clock;
        std::string error;
        if (!GameBoot::Boot(engine(), options, local, error))
            ADD_FAILURE() << "the game does not boot: " << error;
        engine().scenes.Register(kScene, [](Scene& scene) { ServiceObjects::Build(scene); });
    }

    Engine& engine() { return host.engine(); }

    // Loads the services-only scene (with the save loaded, as a scene's controller would) and runs frames
    // until the start-up completions have landed.
    void Start() {
        SaveDataManager::Load(engine());
        engine().LoadSceneNow(kScene);
        Settle();
    }
    // Runs frames of no length until the worker and the main-thread queue have nothing left.
    void Settle() {
        for (int i = 0; i < 8; ++i) {
            local.remoteConfig->WaitIdle();
            host.Step(0);
        }
    }
    // Advances the game clock to exactly `time` seconds.
    void AdvanceTo(double time) { host.Advance(time - engine().clock.time); }

    TempFolder dir;
    headless::HeadlessHost host{{.dataDirectory = dir.path()}};
    std::shared_ptr<ManualWallClock> clock =
        std::make_shared<ManualWallClock>(CalendarTime{2024, 3, 5, 8, 0, 0});
    LocalServices local;
};

}  // namespace wp::test
