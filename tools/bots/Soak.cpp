/*
 * Plays level after level in one process and judges the run by two resident-memory readings, one
 * after a warm-up and one at the end. A single engine and PlaySession serve all the attempts, so
 * whatever an attempt leaves behind adds up in the second reading. The exit code joins both
 * verdicts: attempts completed and memory growth.
 */
#include "tools/bots/Soak.h"

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"
#include "platform/ResidentMemory.h"
#include "platform/TempFolder.h"
#include "tools/bots/PerfectPlayer.h"
#include "tools/play/PlayRunner.h"

namespace wp::bots {

int RunSoak(long attempts, long toleranceKb, const std::string& resources, std::ostream& out) {
    // Removed on every way out, a missing tuning record included.
    const TempFolder folder("wardrobe-pairs-soak");
    if (!folder.made()) {
        out << "soak: " << folder.error() << "\n";
        return 1;
    }
    SoakResult result;
    {
        // The inner block ends the session, driver, services and engine, in that order, before the
        // folder that holds their data is removed.
        Engine engine(AppData(folder.path()), Resources(Resources::Resolve(resources)));
        LocalServices services;
        if (auto problem = GameBoot::Boot(engine, {}, services)) {
            out << "soak: " << *problem << "\n";
            return 1;
        }
        play::HeadlessPlayHost driver(engine);
        play::PlaySession session(engine, services, driver);
        for (long i = 0; i < attempts; ++i) {
            if (PlayAttemptFromMemory(engine, session))
                ++result.completed;

            ++result.attempts;
            // A run of 40 attempts takes its baseline after the 40th, a run of 5000 after the
            // 100th.
            if (result.attempts == std::min(100L, attempts))
                result.residentAfterWarmUp = ResidentKb();
            if (result.attempts % 1000 == 0)
                out << "soak: " << result.attempts << " attempts, resident " << ResidentKb() << " kB\n"
                    << std::flush;
        }
        result.residentAtEnd = ResidentKb();
    }
    // Negative when the process shrank, which passes any tolerance of 0 or more. From 81000 to
    // 81400 kB is a growth of 400, within a tolerance of 512.
    long growth = result.residentAtEnd - result.residentAfterWarmUp;
    out << "soak: " << result.completed << " of " << result.attempts << " attempts completed; resident "
        << result.residentAfterWarmUp << " kB after 100, " << result.residentAtEnd << " kB at the end ("
        << growth << " kB)\n";
    return result.completed == result.attempts && growth <= toleranceKb ? 0 : 1;
}

}  // namespace wp::bots
