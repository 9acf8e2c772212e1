// A booted game with a hand-set wall clock and a scene that holds nothing but the service managers, so that
// each manager's behaviour can be watched through the local services.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/ServiceObjects.h"
#include "tests/support/game/FreshGameState.h"
#include "tests/support/game/HeadlessGame.h"

namespace wp::test {

class ServiceFixture : public ::testing::Test, public HeadlessGame {
protected:
    static constexpr const char* kScene = "Services";

    ServiceFixture() : HeadlessGame({.wallTime = CalendarTime{2024, 3, 5, 8, 0, 0}}) {
        engine().scenes.Register(kScene, [](Scene& scene) { ServiceObjects::Build(scene); });
    }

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
    // Another game, booted afresh on the machine's clock with the process-wide state as a fresh process has
    // it, for one case of a table.
    static std::unique_ptr<HeadlessGame> FreshGame() {
        FreshGameState::Reset();
        auto game = std::make_unique<HeadlessGame>();
        game->engine().scenes.Register(kScene, [](Scene& scene) { ServiceObjects::Build(scene); });
        return game;
    }
    // Advances the game clock to exactly `time` seconds.
    void AdvanceTo(double time) { host.Advance(time - engine().clock.time); }
};

}  // namespace wp::test
