// A headless game for the economy and shop tests: a temporary data directory, a wall clock the test sets,
// the shipped tuning record (or one the test installs) and helpers to open a scene on a prepared save.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/flow/Parameters.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/ui/Widgets.h"

namespace wp::test {

class EconomyGame {
public:
    EconomyGame() : host({.dataDirectory = dir.path()}) {
        std::string error;
        GameBoot::Options options;
        options.wallClock = clock;
        if (!GameBoot::Boot(engine(), options, local, error))
            throw std::runtime_error("the game does not boot: " + error);
    }

    Engine& engine() { return host.engine(); }

    // Writes a new game with `change` applied, loads `scene` and runs its first frame.
    template <class F>
    void Open(const char* scene, F change) {
        SaveDataManager::Load(engine());
        change(*SaveDataManager::saveData);
        SaveDataManager::Save(engine());
        engine().LoadSceneNow(scene);
        host.Step(0);
    }
    void Open(const char* scene) {
        Open(scene, [](SaveData&) {});
    }
    void Wait(double seconds) { host.Advance(seconds); }

    SceneObject& Object(const std::string& name) {
        SceneObject* o = engine().Find(name);
        if (!o)
            throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& Get(const std::string& name) {
        T* c = Object(name).GetComponent<T>();
        if (!c)
            throw std::runtime_error(name + " lacks the component");
        return *c;
    }
    // Presses a button as the player would, in a frame of no length; false when it is hidden or disabled.
    bool Press(const std::string& name) {
        bool pressed = Get<Button>(name).Press();
        host.Step(0);
        return pressed;
    }
    int Events(const char* name) { return static_cast<int>(local.analytics->EventsNamed(name).size()); }
    // The save file as the next scene start will read it, leaving the live record alone.
    SaveData Stored() {
        std::ifstream in(SaveDataManager::GetSaveDataFilePath(engine()), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return SaveDataManager::Parse(text.str(), SaveData()).data;
    }

    TempFolder dir;
    headless::HeadlessHost host;
    std::shared_ptr<ManualWallClock> clock =
        std::make_shared<ManualWallClock>(CalendarTime{2024, 3, 5, 9, 0, 0});
    LocalServices local;
};

}  // namespace wp::test
