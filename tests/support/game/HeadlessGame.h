// The one harness for tests of the whole game on the headless back end: a temporary data directory, the
// shipped tuning record, the local services and the registered scenes, booted as a front end boots them;
// helpers to open a scene on a prepared save and to tap cards and press buttons the way a player does.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/progress/SaveData.h"
#include "game/scenes/GameScene.h"
#include "platform/SceneObject.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/sdk/LocalServices.h"
#include "platform/sdk/ManualWallClock.h"

namespace wp {
class Card;
}

namespace wp::test {

class HeadlessGame {
public:
    struct Options {
        std::uint64_t seed = 1;  // of the shared random generator
        // Where the services' wall clock starts; the clock then moves only when the test moves it. None: the
        // machine's clock.
        std::optional<CalendarTime> wallTime;
    };

    HeadlessGame() : HeadlessGame(Options{}) {}
    explicit HeadlessGame(Options options);
    ~HeadlessGame();

    Engine& engine() { return host.engine(); }

    // Loads `scene` and runs its first frame (the level start for "Game"), in a frame of zero length.
    void Start(const char* scene = GameScene::kName);
    // Writes a new game with `change` applied, then starts `scene` on it.
    template <class F>
    void Open(const char* scene, F change) {
        WriteSave(change);
        Start(scene);
    }
    void Open(const char* scene) {
        Open(scene, [](SaveData&) {});
    }
    // Loads the save (a new game when there is none), applies `change` and writes it back.
    template <class F>
    void WriteSave(F change) {
        change(LoadSave());
        StoreSave();
    }
    void Wait(double seconds) { host.Advance(seconds); }

    // The first face-down, active card with this code, in dealing order; null when there is none.
    Card* FindCard(int code);
    // Presses on the card's screen point through the table camera; false when no such card lies face down.
    bool TapCard(int code);
    // The active scene's object of that name; a test failure (and a throw) when there is none.
    SceneObject& Object(const std::string& name);
    // The component `T` of the object of that name; a test failure (and a throw) when it lacks one.
    template <class T>
    T& Get(const std::string& name) {
        T* c = Object(name).GetComponent<T>();
        if (!c)
            Missing(name + " lacks the component");
        return *c;
    }
    // Presses a button as the player would, in a frame of no length; false when it is hidden or disabled.
    bool Press(const std::string& name);
    // How many analytics events of that name were recorded.
    int Events(const char* name);
    // The save file as the next scene start will read it, leaving the live record alone.
    SaveData Stored();

    TempFolder dir;
    headless::HeadlessHost host;
    std::shared_ptr<ManualWallClock> clock;  // null: the machine's clock
    LocalServices local;

private:
    SaveData& LoadSave();
    void StoreSave();
    [[noreturn]] static void Missing(const std::string& what);
};

}  // namespace wp::test
