// wardrobe-pairs-cli: the headless tools. `play` runs a play script; `demo` lets a bot play the first level;
// `events`, `notifications`, `remote-config` and `save` inspect (and for the remote values, change) what a
// data directory holds.
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/cli/Demo.h"
#include "app/cli/PlaySession.h"
#include "app/cli/Simulate.h"
#include "app/cli/Soak.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "game/services/AnalyticsManager.h"
#include "platform/Engine.h"
#include "platform/sdk/LocalAnalytics.h"
#include "platform/sdk/LocalNotifications.h"
#include "platform/sdk/LocalRemoteConfig.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/sdk/SystemWallClock.h"

namespace wp::cli {
// Defined with the play sections, so that the tool and the state dump print records alike.
nlohmann::ordered_json EventJson(const LocalAnalytics::RecordedEvent& e);
nlohmann::ordered_json NotificationJson(const LocalNotifications::Entry& e);
}  // namespace wp::cli

namespace {

using namespace wp;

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
    // A clock that the script can move to another day ("day next"); it starts at the machine's local time.
    GameBoot::Options boot;
    const SystemWallClock machine;
    const CalendarTime local = machine.LocalNow();
    boot.wallClock =
        std::make_shared<ManualWallClock>(local, local.ToCivilSeconds() - machine.UtcNow().ToCivilSeconds());
    if (!GameBoot::Boot(engine, boot, services, error)) {
        std::cerr << "play: " << error << "\n";
        return 1;
    }
    cli::HeadlessDriver driver(engine);
    cli::PlaySession session(engine, services, driver);
    auto parsed = session.Parser().Parse(text.str());
    if (auto* bad = std::get_if<cli::PlayScriptError>(&parsed)) {
        std::cerr << scriptPath << ":" << bad->line << ": " << bad->message << "\n";
        return 2;
    }
    const auto& commands = std::get<std::vector<cli::PlayCommand>>(parsed);
    // Switches that answer for a service's start-up act when they open the script, before the first scene.
    std::size_t early = 0;
    while (early < commands.size() && commands[early].kind == cli::PlayCommand::Kind::Switch &&
           session.extensions().beforeFirstScene.count(commands[early].name))
        ++early;
    if (int code = session.Run({commands.begin(), commands.begin() + early}, std::cout, std::cerr))
        return code;
    engine.LoadSceneNow(GameScene::kName);
    driver.Frame(0);
    return session.Run({commands.begin() + early, commands.end()}, std::cout, std::cerr);
}

// --- inspection of a data directory -----------------------------------------------------------------------
// Exit codes: 0 success, 1 nothing to show or the file cannot be used, 2 bad arguments (unknown key, bad
// value).

// The services' plumbing for reading their records outside a running game.
struct Inspector {
    explicit Inspector(const std::string& dataDir)
        : directory(AppData::Resolve(dataDir.empty() ? std::nullopt : std::optional<std::string>(dataDir))) {}
    std::filesystem::path directory;
    MainThreadQueue mainThread;
    Log log;
    SystemWallClock wallClock;
    ServiceContext context() { return {mainThread, log, wallClock, nullptr}; }
    bool Has(const char* file, const char* command) const {
        std::error_code ec;
        if (std::filesystem::exists(directory / file, ec))
            return true;
        std::cerr << command << ": no " << file << " in " << directory.string() << "\n";
        return false;
    }
};

int Events(const std::string& dataDir, const std::string& name) {
    Inspector in(dataDir);
    if (!in.Has(LocalAnalytics::kFileName, "events"))
        return 1;
    LocalAnalytics analytics(in.directory / LocalAnalytics::kFileName, in.context());
    if (!analytics.persistent()) {
        std::cerr << "events: " << LocalAnalytics::kFileName << " in " << in.directory.string()
                  << " cannot be read\n";
        return 1;
    }
    for (const auto& e : name.empty() ? analytics.Events() : analytics.EventsNamed(name)) {
        nlohmann::ordered_json line = cli::EventJson(e);
        line["wallTime"] = e.wallTime;
        std::cout << line.dump() << "\n";
    }
    return 0;
}

int Notifications(const std::string& dataDir) {
    Inspector in(dataDir);
    if (!in.Has(LocalNotifications::kFileName, "notifications"))
        return 1;
    LocalNotifications notifications(in.directory / LocalNotifications::kFileName, in.context());
    for (const auto& e : notifications.Pending())
        std::cout << cli::NotificationJson(e).dump() << "\n";
    for (const std::string& line : in.log.LinesSince(0))
        std::cerr << "notifications: " << line << "\n";
    return in.log.count() == 0 ? 0 : 1;
}

const char* TypeName(AnalyticsManager::RemoteType type) {
    switch (type) {
        case AnalyticsManager::RemoteType::Text:
            return "text";
        case AnalyticsManager::RemoteType::Bool:
            return "true or false";
        case AnalyticsManager::RemoteType::Double:
            return "a number";
        case AnalyticsManager::RemoteType::Int64:
            break;
    }
    return "a whole number";
}

std::string KnownKeys() {
    std::string out;
    for (const auto& k : AnalyticsManager::kRemoteKeys)
        out += (out.empty() ? "" : ", ") + std::string(k.name);
    return out;
}

int RemoteConfig(const std::string& dataDir, const std::vector<std::string>& words) {
    Inspector in(dataDir);
    const std::filesystem::path file = in.directory / LocalRemoteConfig::kFileName;
    const std::string action = words.empty() ? "" : words[0];
    if (action == "show" && words.size() == 1) {
        nlohmann::json server = nlohmann::json::object();
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            std::ifstream input(file, std::ios::binary);
            server = nlohmann::json::parse(input, nullptr, false);
            if (server.is_discarded() || !server.is_object()) {
                std::cerr << "remote-config: " << file.string()
                          << " is not a JSON object of keys to values\n";
                return 1;
            }
        }
        // One line a key: its registered default and the server's value, if any.
        for (const auto& k : AnalyticsManager::kRemoteKeys) {
            nlohmann::ordered_json line;
            line["key"] = k.name;
            line["type"] = TypeName(k.type);
            line["default"] =
                k.defaultText ? nlohmann::ordered_json(k.defaultText) : nlohmann::ordered_json();
            line["server"] =
                server.contains(k.name) ? nlohmann::ordered_json(server[k.name]) : nlohmann::ordered_json();
            std::cout << line.dump() << "\n";
        }
        for (const auto& [key, value] : server.items())
            if (!AnalyticsManager::FindRemoteKey(key))
                std::cout << nlohmann::ordered_json{{"key", key}, {"unknown", true}, {"server", value}}.dump()
                          << "\n";
        return 0;
    }
    if (action == "set" && words.size() == 3) {
        const auto* key = AnalyticsManager::FindRemoteKey(words[1]);
        if (!key) {
            std::cerr << "remote-config: unknown key '" << words[1] << "'; known keys: " << KnownKeys()
                      << "\n";
            return 2;
        }
        if (!AnalyticsManager::IsValidRemoteValue(key->type,
                                                  ConfigValue(words[2], ConfigValue::Source::Remote))) {
            std::cerr << "remote-config: bad value '" << words[2] << "' for " << key->name << ": expected "
                      << TypeName(key->type) << "\n";
            return 2;
        }
        if (!LocalRemoteConfig::SetServerValue(file, words[1], words[2], in.log)) {
            for (const std::string& line : in.log.LinesSince(0))
                std::cerr << "remote-config: " << line << "\n";
            return 1;
        }
        return 0;
    }
    if (action == "unset" && words.size() == 2) {
        if (!AnalyticsManager::FindRemoteKey(words[1])) {
            std::cerr << "remote-config: unknown key '" << words[1] << "'; known keys: " << KnownKeys()
                      << "\n";
            return 2;
        }
        if (!LocalRemoteConfig::UnsetServerValue(file, words[1], in.log)) {
            for (const std::string& line : in.log.LinesSince(0))
                std::cerr << "remote-config: " << line << "\n";
            return 1;
        }
        return 0;
    }
    std::cerr << "remote-config: expected 'show', 'set KEY VALUE' or 'unset KEY'\n";
    return 2;
}

int SaveShow(const std::string& dataDir) {
    Inspector in(dataDir);
    if (!in.Has(SaveDataManager::kFileName, "save"))
        return 1;
    std::ifstream input(in.directory / SaveDataManager::kFileName, std::ios::binary);
    std::stringstream text;
    text << input.rdbuf();
    const SaveDataManager::Parsed parsed = SaveDataManager::Parse(text.str(), SaveData{});
    if (parsed.outcome == SaveDataManager::Parsed::Outcome::Unreadable) {
        std::cerr << "save: " << SaveDataManager::kFileName << " is not save data: " << parsed.error << "\n";
        return 1;
    }
    for (const std::string& member : parsed.repaired)
        std::cerr << "save: member '" << member
                  << "' is missing or of the wrong type; shown as a new game's\n";
    std::cout << SaveDataManager::Serialize(parsed.data);
    return 0;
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

    cli::Simulation::Options sim;
    sim.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string simLevels = "1-100", simOut;
    CLI::App* simulate =
        app.add_subcommand("simulate", "let a bot play catalogue levels and report their difficulty");
    simulate->add_option("--levels", simLevels, "catalogue levels A-B (1 to 100)")
        ->check([&](const std::string& t) {
            return cli::Simulation::ParseLevels(t, sim.firstLevel, sim.lastLevel)
                       ? ""
                       : "expected A-B within 1-100";
        });
    simulate->add_option("--bot", sim.bot, "perfect, forgetful or random")
        ->check(CLI::IsMember({"perfect", "forgetful", "random"}));
    simulate->add_option("--runs", sim.runs, "attempts per level")->check(CLI::PositiveNumber);
    simulate->add_option("--seed", sim.seed, "seed of the levels' dealing and the bot");
    simulate->add_option("--jobs", sim.jobs, "worker processes")->check(CLI::PositiveNumber);
    simulate->add_option("--out", simOut, "folder for levels.csv and report.svg")->required();
    simulate->add_option("--resources", sim.resources, "folder of Parameters.json");
    simulate->add_option("--recall", sim.memory.recall, "forgetful: chance of recalling a card just seen")
        ->check(CLI::Range(0.0, 1.0));
    simulate->add_option("--half-life", sim.memory.halfLife, "forgetful: seconds until that chance halves")
        ->check(CLI::PositiveNumber);
    simulate->add_option("--per-card", sim.memory.perCard, "forgetful: share kept per card seen since")
        ->check(CLI::Range(0.0, 1.0));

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
    remote->add_option("ACTION", remoteWords, "show | set KEY VALUE | unset KEY")->required();
    remote->add_option("--data-dir", remoteDir, "folder of remote_config.json");

    std::string saveDir, saveAction;
    CLI::App* save = app.add_subcommand("save", "show the save record");
    save->add_option("ACTION", saveAction, "show")->required()->check(CLI::IsMember({"show"}));
    save->add_option("--data-dir", saveDir, "folder of savedata.json");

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
    if (*simulate) {
        cli::Simulation::ParseLevels(simLevels, sim.firstLevel, sim.lastLevel);
        sim.out = simOut;
        return cli::Simulation::Run(sim, std::cout, std::cerr);
    }
    if (*events)
        return Events(eventsDir, eventName);
    if (*notifications)
        return Notifications(notificationsDir);
    if (*remote)
        return RemoteConfig(remoteDir, remoteWords);
    if (*save)
        return SaveShow(saveDir);
    if (*demo)
        return cli::RunDemo(demoFlags.dataDir, demoFlags.resources, demoFlags.seed, std::cout);
    return 2;
}
