/*
 * Plays the first level with no player at hand and reports its steps as text. A run boots the game
 * on a given or temporary data folder, loads the game scene, waits out the memorizing turn, then
 * taps pairs by code until a result shows. Every wait goes through the session, and the static
 * Status flags tell when to go on.
 */
#include "app/cli/Demo.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/cli/PlaySession.h"
#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"

namespace wp::cli {

namespace {

class Driver : public PlayDriver {
public:
    explicit Driver(Engine& engine) : engine_(engine) {}
    void Frame(double deltaTime) override { engine_.Frame(deltaTime); }

private:
    Engine& engine_;
};

// Waits, a frame at a time, until taps are accepted again (or `limit` seconds have passed).
void WaitForTable(PlaySession& session, double limit) {
    // The limit keeps a flag that stays set from hanging the demo: a limit of 10 gives up after
    // about 600 frames of 1/60 s, and the caller simply goes on.
    for (double t = 0; t < limit && (Status::isMemorizing || Status::isCheckingAnswer);
         t += PlaySession::kFrame)
        session.Wait(PlaySession::kFrame);
}

}  // namespace

int RunDemo(const std::string& dataDir, const std::string& resources, std::uint64_t seed, std::ostream& out) {
    std::filesystem::path dir = dataDir;
    bool temporary = dir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wardrobe-pairs-demo-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so afterwards `pattern` holds the real folder name.
        if (!mkdtemp(pattern.data())) {
            out << "demo: cannot make a temporary folder\n";
            return 1;
        }
        dir = pattern;
    }
    // Stays 1 if booting fails. The block below closes the engine before its folder can be
    // removed.
    int result = 1;
    {
        Engine engine(AppData(dir),
                      Resources(Resources::Resolve(
                          resources.empty() ? std::nullopt : std::optional<std::string>(resources))));
        engine.random.Seed(seed);
        LocalServices services;
        std::string error;
        if (!GameBoot::Boot(engine, {}, services, error)) {
            out << "demo: " << error << "\n";
        } else {
            Driver driver(engine);
            PlaySession session(engine, services, driver);
            engine.LoadSceneNow(GameScene::kName);
            driver.Frame(0);
            out << "demo: level " << SaveDataManager::saveData->achievedLevel + 1 << ", "
                << GameSystem::instance->cardManager->cards.size() << " cards shown for memorizing\n";
            WaitForTable(session, 30);
            const Parameters& p = Parameters::Entity();
            session.Wait(p.cardUndoTime);
            // The bot remembers every card: it taps the pairs in the order they were dealt.
            for (const Ref<Card>& c : GameSystem::instance->cardManager->cards) {
                if (Status::isDisplayedResult)
                    break;
                if (!c || c->isOpen || !c->sceneObject().activeInHierarchy())
                    continue;
                // Both cards of a pair share this code, so it is tapped twice. Type 2 with id 3
                // gives 203; ids must stay below 100, or type 1 with id 100 would collide with
                // type 2 with id 0.
                int code = static_cast<int>(c->clothesType) * 100 + c->id;
                session.TapCard(code);
                session.TapCard(code);
                out << "demo: matched a pair of " << code << "\n";
                WaitForTable(session, 10);
            }
            session.Wait(5);
            bool won = Status::isDisplayedResult && SaveDataManager::saveData->achievedLevel == 1;
            out << (won ? "demo: the avatar is dressed; level complete\n"
                        : "demo: the level did not complete\n");
            result = won ? 0 : 1;
        }
    }
    if (temporary) {
        // With an error code, a failed removal does not throw and leaves the result as it is.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}

}  // namespace wp::cli
