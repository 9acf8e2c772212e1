// wardrobe-pairs-cli: the headless tools. `play` runs a play script; `demo` lets a bot play the first level;
// `events`, `notifications`, `remote-config` and `save` inspect (and for the remote values, change) what a
// data directory holds.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <thread>
#include <tuple>

#include "game/scenes/GameBoot.h"
#include "platform/Engine.h"
#include "platform/FromChars.h"
#include "platform/StopSignals.h"
#include "tools/bots/Demo.h"
#include "tools/bots/Simulate.h"
#include "tools/bots/Soak.h"
#include "tools/inspect/DataInspector.h"
#include "tools/play/PlayRunner.h"

namespace {

using namespace wp;

// A --seed that is a whole number in range (the conversion alone takes -1 as 2^64 - 1).
CLI::Validator SeedCheck() {
    // CLI11 takes an empty string as "valid" and any other text as the message to show, so the
    // parser's error text is passed on as it is.
    return CLI::Validator([](const std::string& text) { return play::PlayRunner::ParseSeed(text).error(); },
                          "SEED");
}

// A number within [low, high]; unlike CLI::Range, NaN and the infinities are refused too.
CLI::Validator FiniteIn(double low, double high) {
    // The bounds are captured by value, because the validator is kept by its option and runs long
    // after this function has returned.
    return CLI::Validator(
        [low, high](const std::string& text) -> std::string {
            double value = 0;
            const char* end = text.data() + text.size();
            const auto [stop, ec] = FromChars(text.data(), end, value);
            // The whole text must be used up, so "0.5x" is refused because `stop` falls short of
            // `end`. NaN needs the isfinite test: it compares false with both bounds and would
            // slip through the range checks.
            if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value) || value < low ||
                value > high)
                return "wants a number from " + std::to_string(low) + " to " + std::to_string(high);
            return "";
        },
        "NUMBER");
}

// Values shared by `play` and `demo`, one copy for each. The fixed default seed makes runs without
// --seed start the generator alike. Only `play` offers --window.
struct CommonFlags {
    std::string dataDir;
    std::string resources;
    std::uint64_t seed = 1;
    std::string window = "720x1280";
};

// The options keep references to the fields of `flags` and fill them during parsing, so `flags`
// must stay alive and in place until app.parse has returned.
void AddCommon(CLI::App& cmd, CommonFlags& flags) {
    cmd.add_option("--data-dir", flags.dataDir, "folder of the save file and the local services' state");
    cmd.add_option("--resources", flags.resources, "folder of Parameters.json");
    cmd.add_option("--seed", flags.seed, "seed of the shared random generator")->check(SeedCheck());
}

// Exit codes as PlayRunner gives them.
int Play(const std::string& scriptPath, const CommonFlags& flags) {
    // Ctrl-C or a SIGTERM ends the script between two frames, and the game's files are closed as usual.
    StopSignals::Install();
    // Read before the engine is made, so an unreadable script ends the run before the data folder
    // is resolved or the game boots.
    Result<std::string> text = play::PlayRunner::ReadScript(scriptPath);
    if (!text) {
        std::cerr << "play: " << text.error() << "\n";
        return play::PlayRunner::kBadScript;
    }
    Engine engine(AppData(AppData::Resolve(flags.dataDir)), Resources(Resources::Resolve(flags.resources)));
    // Seeded before booting, so that any random draw from there on already follows the given seed.
    engine.Seed(flags.seed);
    const Result<std::pair<int, int>> size = play::PlayRunner::ParseWindow(flags.window);
    if (!size) {
        std::cerr << "play: " << size.error() << "\n";
        return play::PlayRunner::kBadScript;
    }
    // Unpacks the pair into both fields at once: "720x1280" gives width 720 and height 1280. Set
    // before booting, so the game starts with its final screen size.
    std::tie(engine.screen.width, engine.screen.height) = *size;
    LocalServices services;
    // Boot hands back a problem or nothing, so entering this branch means that the game did not
    // start.
    if (auto problem = GameBoot::Boot(engine, play::PlayRunner::BootOptions(), services)) {
        std::cerr << "play: " << *problem << "\n";
        return play::PlayRunner::kFailed;
    }
    // The game plays on past these (an analytics database it cannot open, a repaired save): say so.
    for (const std::string& line : engine.log.ProblemsSince(0))
        std::cerr << "play: " << line << "\n";
    // Host and runner are built on the engine and services above; being declared later, they are
    // destroyed first.
    play::HeadlessPlayHost host(engine);
    play::PlayRunner runner(engine, services, host);
    return runner.Run(scriptPath, *text, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Wardrobe Pairs headless tools"};
    // Exactly one subcommand must be given; otherwise parsing fails and the run ends as a usage
    // error. The chain of tests at the end relies on this.
    app.require_subcommand(1);

    CommonFlags playFlags;
    std::string script;
    CLI::App* play = app.add_subcommand("play", "run a play script against the game");
    play->add_option("SCRIPT", script, "the play script")->required();
    play->add_option("--window", playFlags.window,
                     "the window the game is laid out for, WxH pixels (default 720x1280)");
    AddCommon(*play, playFlags);

    CommonFlags demoFlags;
    CLI::App* demo = app.add_subcommand("demo", "watch a bot play the first level");
    AddCommon(*demo, demoFlags);

    // These defaults hold when the options are left out. The checks below refuse zero attempts but
    // accept a tolerance of zero.
    long soakAttempts = 10000;
    long soakToleranceKb = 2048;
    std::string soakResources;
    CLI::App* soak = app.add_subcommand("soak", "play many attempts in one process and watch the memory");
    soak->add_option("--attempts", soakAttempts, "level attempts to play")->check(CLI::PositiveNumber);
    soak->add_option("--tolerance-kb", soakToleranceKb, "resident-set growth allowed after the first 100")
        ->check(CLI::NonNegativeNumber);
    soak->add_option("--resources", soakResources, "folder of Parameters.json");

    bots::Simulation::Options sim;
    // hardware_concurrency may return 0 when the count is unknown; the floor of 1 still leaves one
    // worker.
    sim.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string simLevels = "1-100", simOut;
    CLI::App* simulate =
        app.add_subcommand("simulate", "let a bot play catalogue levels and report their difficulty");
    // This check also stores the range: ParseLevels writes the two ends straight into `sim`. It
    // runs only when --levels is on the command line.
    simulate->add_option("--levels", simLevels, "catalogue levels A-B (1 to 100)")
        ->check([&](const std::string& t) {
            return bots::Simulation::ParseLevels(t, sim.firstLevel, sim.lastLevel)
                       ? ""
                       : "expected A-B within 1-100";
        });
    simulate->add_option("--bot", sim.bot, "perfect, forgetful or random")
        ->check(CLI::IsMember({"perfect", "forgetful", "random"}));
    simulate->add_option("--runs", sim.runs, "attempts per level")->check(CLI::PositiveNumber);
    simulate->add_option("--seed", sim.seed, "seed of the levels' dealing and the bot")->check(SeedCheck());
    simulate->add_option("--jobs", sim.jobs, "worker processes")->check(CLI::PositiveNumber);
    simulate->add_option("--out", simOut, "folder for levels.csv and report.svg")->required();
    simulate->add_option("--resources", sim.resources, "folder of Parameters.json");
    simulate->add_option("--recall", sim.memory.recall, "forgetful: chance of recalling a card just seen")
        ->check(FiniteIn(0.0, 1.0));
    // The lower bound lies above zero, so a half-life of 0 is refused here, unlike a recall or
    // per-card share of 0.
    simulate->add_option("--half-life", sim.memory.halfLife, "forgetful: seconds until that chance halves")
        ->check(FiniteIn(1e-3, 1e6));
    simulate->add_option("--per-card", sim.memory.perCard, "forgetful: share kept per card seen since")
        ->check(FiniteIn(0.0, 1.0));

    std::string eventsDir, eventName;
    CLI::App* events = app.add_subcommand("events", "list the analytics events recorded in a data directory");
    events->add_option("--data-dir", eventsDir, "folder of analytics.db");
    events->add_option("--name", eventName, "only the events of this name");

    std::string notificationsDir;
    CLI::App* notifications = app.add_subcommand("notifications", "list the pending reminder notifications");
    notifications->add_option("--data-dir", notificationsDir, "folder of notifications.json");

    std::string remoteDir;
    std::vector<std::string> remoteWords;
    CLI::App* remote =
        app.add_subcommand("remote-config", "show the remote values, or set or unset a server value");
    // Being a vector, this takes several words, so `set KEY VALUE` arrives as three entries. Only
    // the presence of at least one word is checked here; the words go on to RemoteConfig as they
    // are.
    remote->add_option("ACTION", remoteWords, "show | set KEY VALUE | unset KEY")->required();
    remote->add_option("--data-dir", remoteDir, "folder of remote_config.json");

    std::string saveDir, saveAction;
    CLI::App* save = app.add_subcommand("save", "show the save record");
    // IsMember turns any word but "show" into a usage error, so `saveAction` need not be looked at
    // again later.
    save->add_option("ACTION", saveAction, "show")->required()->check(CLI::IsMember({"show"}));
    save->add_option("--data-dir", saveDir, "folder of savedata.json");

    try {
        // Fills all the variables bound above and runs their checks; none of them holds the user's
        // input before this call.
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error message. Asking for help gives 0; every other code
        // becomes 2, so a usage error has one exit code whatever its kind.
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    // A subcommand converts to true when it was named on the command line, so one of these
    // branches is taken.
    if (*play)
        return Play(script, playFlags);
    if (*soak)
        return bots::RunSoak(soakAttempts, soakToleranceKb, soakResources, std::cout);
    if (*simulate) {
        // Needed for the default: without --levels the check never runs, and this call is what
        // turns "1-100" into first level 1 and last level 100. The result can be ignored, as a
        // given text has already passed the same parser.
        bots::Simulation::ParseLevels(simLevels, sim.firstLevel, sim.lastLevel);
        sim.out = simOut;
        return bots::Simulation::Run(sim, std::cout, std::cerr);
    }
    if (*events)
        return inspect::Events(eventsDir, eventName, std::cout, std::cerr);
    if (*notifications)
        return inspect::Notifications(notificationsDir, std::cout, std::cerr);
    if (*remote)
        return inspect::RemoteConfig(remoteDir, remoteWords, std::cout, std::cerr);
    if (*save)
        return inspect::SaveShow(saveDir, std::cout, std::cerr);
    if (*demo)
        return bots::RunDemo(demoFlags.dataDir, demoFlags.resources, demoFlags.seed, std::cout);
    // The same code as a usage error, for a run in which no subcommand was matched.
    return 2;
}
