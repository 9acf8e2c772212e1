#include "tests/support/game/HeadlessGame.h"

#include <stdexcept>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"

namespace wp::test {

HeadlessGame::HeadlessGame(std::uint64_t seed) : host({.dataDirectory = dir.path(), .seed = seed}) {
    std::string error;
    if (!GameBoot::Boot(engine(), {}, local, error))
        throw std::runtime_error("the game does not boot: " + error);
}

HeadlessGame::~HeadlessGame() = default;

void HeadlessGame::Start() {
    engine().LoadSceneNow(GameScene::kName);
    host.Step(0);
}

Card* HeadlessGame::FindCard(int code) {
    if (!GameSystem::instance)
        return nullptr;
    for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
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

}  // namespace wp::test
