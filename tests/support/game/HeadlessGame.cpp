/*
 * Boots the game in the constructor and then drives it through the host. A prepared save is
 * written through SaveDataManager's static record before Start loads a scene; cards are looked up
 * in the running GameSystem and tapped at their projected screen point, and results are read from
 * the local analytics or the save file.
 */
#include "tests/support/game/HeadlessGame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "platform/ui/Widgets.h"

namespace wp::test {

HeadlessGame::HeadlessGame(Options options)
    : host({.dataDirectory = dir.path(), .seed = options.seed}),
      clock(options.wallTime ? std::make_shared<ManualWallClock>(*options.wallTime) : nullptr) {
    GameBoot::Options boot;
    boot.wallClock = clock;
    // A boot problem comes back as text; throwing ends the test before a helper can use a
    // half-booted game.
    if (auto problem = GameBoot::Boot(engine(), boot, local))
        throw std::runtime_error("the game does not boot: " + *problem);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Start(const char* scene) {
    engine().LoadSceneNow(scene);
    host.Step(0);
}

SaveData& HeadlessGame::LoadSave() {
    SaveDataManager::Load(engine());
    // Refers into the static record itself, so what WriteSave's callback changes is what StoreSave
    // writes.
    return *SaveDataManager::saveData;
}

void HeadlessGame::StoreSave() {
    SaveDataManager::Save(engine());
}

Card* HeadlessGame::FindCard(int code) {
    if (!GameSystem::instance)
        return nullptr;
    for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
        // Open cards are passed over: with two cards of code 203, the search yields the second
        // once the first is open.
        if (!c || c->isOpen || !c->sceneObject().activeInHierarchy())
            continue;
        if (static_cast<int>(c->clothesType) * 100 + c->id == code)
            return c.get();
    }
    return nullptr;
}

bool HeadlessGame::TapCard(int code) {
    Card* card = FindCard(code);
    if (!card)
        return false;
    Vector3 p = GameSystem::instance->puzzleCamera->WorldToScreenPoint(card->transform().position());
    host.Tap({p.x, p.y});
    return true;
}

SceneObject& HeadlessGame::Object(const std::string& name) {
    SceneObject* o = engine().Find(name);
    if (!o)
        Missing("no object " + name);
    return *o;
}

bool HeadlessGame::Press(const std::string& name) {
    bool pressed = Get<Button>(name).Press();
    // Lets the game run a frame after the press without moving its clock.
    host.Step(0);
    return pressed;
}

int HeadlessGame::Events(const char* name) {
    return static_cast<int>(local.analytics->EventsNamed(name).size());
}

SaveData HeadlessGame::Stored() {
    std::ifstream in(SaveDataManager::GetSaveDataFilePath(engine()), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return SaveDataManager::Parse(text.str(), SaveData()).data;
}

void HeadlessGame::Missing(const std::string& what) {
    // Records the failure, then throws, because Object and Get return references and would have
    // nothing to refer to.
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}

}  // namespace wp::test
