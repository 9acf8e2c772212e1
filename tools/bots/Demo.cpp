/*
 * Plays one attempt from start to finish without a window and reports it as text. The engine is
 * seeded, the game is booted on the data folder, and a play session carries the bot's moves; the
 * return value is 0 for a completed level and 1 for a failure.
 */
#include "tools/bots/Demo.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "tools/bots/PerfectPlayer.h"
#include "tools/play/PlayRunner.h"

namespace wp::bots {

int RunDemo(const std::string& dataDir, const std::string& resources, std::uint64_t seed, std::ostream& out) {
    // A fresh folder when none is given, so that a player's save is never touched.
    std::optional<TempFolder> temporary;
    // The optional folder is declared outside the inner block, so it outlives the engine that uses
    // its path.
    std::filesystem::path dir = dataDir;
    if (dir.empty()) {
        temporary.emplace("wardrobe-pairs-demo");
        if (!temporary->made()) {
            out << "demo: " << temporary->error() << "\n";
            return 1;
        }
        dir = temporary->path();
    }
    // Starts as a failure, so a boot that reports a problem returns 1 without setting it.
    int result = 1;
    {
        Engine engine(AppData(dir), Resources(Resources::Resolve(resources)));
        engine.Seed(seed);
        LocalServices services;
        if (auto problem = GameBoot::Boot(engine, {}, services)) {
            out << "demo: " << *problem << "\n";
        } else {
            for (const std::string& line : engine.log.ProblemsSince(0))
                out << "demo: " << line << "\n";
            play::HeadlessPlayHost driver(engine);
            play::PlaySession session(engine, services, driver);
            // A win also needs the saved progress to read exactly 1, and the save is looked at
            // only after the attempt itself succeeded.
            bool won =
                PlayAttemptFromMemory(engine, session, &out) && SaveDataManager::saveData->achievedLevel == 1;
            // The outcome is already fixed in won, so this wait cannot change it.
            session.Wait(5);  // the completion scene plays out
            out << (won ? "demo: the avatar is dressed; level complete\n"
                        : "demo: the level did not complete\n");
            result = won ? 0 : 1;
        }
    }
    return result;
}

}  // namespace wp::bots
