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
#include "tools/bots/PerfectPlayer.h"
#include "tools/play/PlayRunner.h"

namespace wp::bots {

int RunDemo(const std::string& dataDir, const std::string& resources, std::uint64_t seed, std::ostream& out) {
    std::filesystem::path dir = dataDir;
    bool temporary = dir.empty();
    if (temporary) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wardrobe-pairs-demo-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            out << "demo: cannot make a temporary folder\n";
            return 1;
        }
        dir = pattern;
    }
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
            play::HeadlessPlayHost driver(engine);
            play::PlaySession session(engine, services, driver);
            bool won =
                PlayAttemptFromMemory(engine, session, &out) && SaveDataManager::saveData->achievedLevel == 1;
            session.Wait(5);  // the completion scene plays out
            out << (won ? "demo: the avatar is dressed; level complete\n"
                        : "demo: the level did not complete\n");
            result = won ? 0 : 1;
        }
    }
    if (temporary) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    return result;
}

}  // namespace wp::bots
