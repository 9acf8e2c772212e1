// wardrobe-pairs-cli: the headless tools. `play` runs a play script; `demo` lets a bot play the first level.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>

#include "app/cli/Demo.h"
#include "app/cli/PlaySession.h"
#include "app/cli/Soak.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/Engine.h"

namespace {

using namespace wp;

class HeadlessDriver : public cli::PlayDriver {
public:
    explicit HeadlessDriver(Engine& engine) : engine_(engine) {}
    void Frame(double deltaTime) override { engine_.Frame(deltaTime); }

private:
    Engine& engine_;
};

struct CommonFlags {
    std::string dataDir;
    std::string resources;
    std::uint64_t seed = 1;
};

void AddCommon(CLI::App& cmd, CommonFlags& flags) {
    cmd.add_option("--data-dir", flags.dataDir, "folder of the save file and the local services' state");
    cmd.add_option("--resources", flags.resources, "folder of Parameters.json");
    cmd.add_option("--seed", flags.seed, "seed of the shared random generator");
}

// Exit codes: 0 success, 1 an expectation failed or the game could not run, 2 bad arguments or script.
int Play(const std::string& scriptPath, const CommonFlags& flags) {
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        std::cerr << "play: cannot read script " << scriptPath << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();

    Engine engine(AppData(AppData::Resolve(
                      flags.dataDir.empty() ? std::nullopt : std::optional<std::string>(flags.dataDir))),
                  Resources(Resources::Resolve(
                      flags.resources.empty() ? std::nullopt : std::optional<std::string>(flags.resources))));
    engine.random.Seed(flags.seed);
    LocalServices services;
    std::string error;
    if (!GameBoot::Boot(engine, {}, services, error)) {
        std::cerr << "play: " << error << "\n";
        return 1;
    }
    HeadlessDriver driver(engine);
    cli::PlaySession session(engine, services, driver);
    auto parsed = session.Parser().Parse(text.str());
    if (auto* bad = std::get_if<cli::PlayScriptError>(&parsed)) {
        std::cerr << scriptPath << ":" << bad->line << ": " << bad->message << "\n";
        return 2;
    }
    engine.LoadSceneNow(GameScene::kName);
    driver.Frame(0);
    return session.Run(std::get<std::vector<cli::PlayCommand>>(parsed), std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Wardrobe Pairs headless tools"};
    app.require_subcommand(1);

    CommonFlags playFlags;
    std::string script;
    CLI::App* play = app.add_subcommand("play", "run a play script against the game");
    play->add_option("SCRIPT", script, "the play script")->required();
    AddCommon(*play, playFlags);

    CommonFlags demoFlags;
    CLI::App* demo = app.add_subcommand("demo", "watch a bot play the first level");
    AddCommon(*demo, demoFlags);

    long soakAttempts = 10000;
    long soakToleranceKb = 2048;
    std::string soakResources;
    CLI::App* soak = app.add_subcommand("soak", "play many attempts in one process and watch the memory");
    soak->add_option("--attempts", soakAttempts, "level attempts to play")->check(CLI::PositiveNumber);
    soak->add_option("--tolerance-kb", soakToleranceKb, "resident-set growth allowed after the first 100")
        ->check(CLI::NonNegativeNumber);
    soak->add_option("--resources", soakResources, "folder of Parameters.json");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    if (*play)
        return Play(script, playFlags);
    if (*soak)
        return cli::RunSoak(soakAttempts, soakToleranceKb, soakResources, std::cout);
    if (*demo)
        return cli::RunDemo(demoFlags.dataDir, demoFlags.resources, demoFlags.seed, std::cout);
    return 2;
}
