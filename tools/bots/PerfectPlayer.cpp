#include "tools/bots/PerfectPlayer.h"

#include <ostream>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "tools/play/PlaySession.h"

namespace wp::bots {

bool PlayAttemptFromMemory(Engine& engine, play::PlaySession& session, std::ostream* narrate) {
    engine.LoadSceneNow(GameScene::kName);
    engine.Frame(0);
    if (narrate)
        *narrate << "demo: level " << math::AddSaturated(SaveDataManager::saveData->achievedLevel, 1) << ", "
                 << GameSystem::instance->cardManager->cards.size() << " cards shown for memorizing\n";
    // Taps are accepted again when the judged pair clears the flag; the matched card still on its way to the
    // avatar takes none of them, so the next pair starts at once, as a quick player's would.
    auto waitForTable = [&] {
        for (int i = 0; i < 1200 && (Status::isMemorizing || Status::isCheckingAnswer); ++i)
            session.Wait(play::PlaySession::kFrame);
    };
    waitForTable();
    for (int guard = 0; guard < 40 && !Status::isDisplayedResult; ++guard) {
        Card* next = nullptr;
        for (const Ref<Card>& c : GameSystem::instance->cardManager->cards)
            if (c && !c->isOpen && c->sceneObject().activeInHierarchy()) {
                next = c.get();
                break;
            }
        if (!next) {
            session.Wait(play::PlaySession::kFrame);  // the last cards are still turning back
            continue;
        }
        int code = static_cast<int>(next->clothesType) * 100 + next->id;
        session.TapCard(code);
        session.TapCard(code);
        if (narrate)
            *narrate << "demo: matched a pair of " << code << "\n";
        waitForTable();
    }
    return Status::isDisplayedResult;
}

}  // namespace wp::bots
