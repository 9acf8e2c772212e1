#include "tools/bots/Simulate.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <system_error>

#include "game/cards/Card.h"
#include "game/cards/CardManager.h"
#include "game/flow/GameSystem.h"
#include "game/flow/Status.h"
#include "game/levels/LevelData.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "game/screens/CompleteCanvas.h"
#include "game/screens/FailCanvas.h"
#include "game/screens/RestartTextButton.h"
#include "game/screens/TapToNextTextButton.h"
#include "game/stage/LifeManager.h"
#include "platform/DurableFile.h"
#include "platform/StopSignals.h"
#include "platform/TempFolder.h"
#include "platform/sdk/ManualWallClock.h"
#include "platform/ui/Widgets.h"

namespace wp::bots {

namespace {

constexpr double kFrame = headless::SkippingClock::kFrame;
constexpr double kPatience = 60;  // seconds of game time a bot waits for the table or a button

// Distinct, well-mixed seeds for the level's generator and its bot.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t level, std::uint64_t stream) {
    std::uint64_t z = seed * 0x9E3779B97F4A7C15ull + level * 0xBF58476D1CE4E5B9ull + stream;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

bool TableOpen() {
    return !Status::isMemorizing && !Status::isCheckingAnswer && !Status::isDisplayedResult;
}

int CodeOf(const Card& card) {
    return static_cast<int>(card.clothesType) * 100 + card.id;
}

Button* ButtonOf(Component* behaviour) {
    return behaviour ? behaviour->GetComponent<Button>() : nullptr;
}

bool Shown(const Button* button) {
    return button && button->interactable && button->enabled && button->sceneObject().activeInHierarchy();
}

headless::HeadlessHost::Options HostOptions(const std::filesystem::path& dir, const Simulation::Options& o) {
    headless::HeadlessHost::Options h;
    h.dataDirectory = dir;
    if (!o.resources.empty())
        h.resourcesDirectory = o.resources;
    h.seed = o.seed;
    return h;
}

}  // namespace

Simulation::Simulation(const std::filesystem::path& dataDirectory, const Options& options)
    : options_(options), host_(HostOptions(dataDirectory, options)), clock_(host_.engine()) {
    const Result<Bot::Kind> kind = Bot::KindFromName(options.bot);
    if (!kind) {
        error_ = kind.error();
        return;
    }
    bot_ = std::make_unique<Bot>(*kind, options.memory, options.seed);
    GameBoot::Options boot;
    // A fixed day, so that nothing in an attempt depends on when the report runs.
    boot.wallClock = std::make_shared<ManualWallClock>();
    if (auto problem = GameBoot::Boot(engine(), boot, services_)) {
        error_ = std::move(*problem);
        return;
    }
    // The report reads nothing of the game's analytics and its data folder is thrown away: the events
    // are kept in an in-memory database, which spares a disk transaction (file locks, journal writes) per
    // event and is still there to read back. Installed before the first scene, so that every event goes in.
    const ServiceContext context{engine().mainThread, engine().log, *services_.wallClock, &engine().clock};
    services_.analytics = std::make_shared<LocalAnalytics>(":memory:", context);
    engine().services = services_.services(engine().services.keys);
    clock_.skipping = options.skipping;
    // A remote fetch answers from a service thread: have it answered before the next frame, every time.
    clock_.settle = [this] {
        if (services_.remoteConfig)
            services_.remoteConfig->WaitIdle();
    };
}

Simulation::~Simulation() = default;

void Simulation::SetProgress(int level) {
    if (!SaveDataManager::saveData)
        SaveDataManager::Load(engine());
    SaveData& save = *SaveDataManager::saveData;
    save.achievedLevel = level - 1;
    save.isHardLevel = false;
    SaveDataManager::Save(engine());
}

void Simulation::StartLevel(int level) {
    engine().Seed(Mix(options_.seed, static_cast<std::uint64_t>(level), 1));
    Bot::Kind kind = bot_->kind();
    bot_ = std::make_unique<Bot>(kind, options_.memory,
                                 Mix(options_.seed, static_cast<std::uint64_t>(level), 2));
    SetProgress(level);
    engine().LoadSceneNow(GameScene::kName);
    clock_.Frame(0);
}

std::vector<int> Simulation::FaceDown() const {
    std::vector<int> out;
    GameSystem* game = GameSystem::instance.get();
    if (!game || !game->cardManager)
        return out;
    const auto& cards = game->cardManager->cards;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (const Card* c = cards[i].get(); c && !c->isOpen && c->sceneObject().activeInHierarchy())
            out.push_back(static_cast<int>(i));
    return out;
}

bool Simulation::TapCard(int index) {
    GameSystem* game = GameSystem::instance.get();
    if (!game || !game->cardManager || !game->puzzleCamera || index < 0 ||
        static_cast<std::size_t>(index) >= game->cardManager->cards.size())
        return false;
    Card* card = game->cardManager->cards[static_cast<std::size_t>(index)].get();
    if (!card || card->isOpen)
        return false;
    const Vector3 p = game->puzzleCamera->WorldToScreenPoint(card->transform().position());
    engine().PointerDown({p.x, p.y});
    clock_.Frame(0);
    engine().PointerUp({p.x, p.y});
    return card->isOpen;
}

Simulation::Attempt Simulation::PlayAttempt(int level) {
    Attempt a;
    a.level = level;
    GameSystem* game = GameSystem::instance.get();
    if (!game || !game->cardManager)
        return a;
    const double start = engine().clock.time;
    const auto& cards = game->cardManager->cards;
    bot_->BeginAttempt(static_cast<int>(cards.size()));
    // Every card lies face up while memorizing; the bot has seen them all when they turn down.
    clock_.AdvanceUntil([] { return !Status::isMemorizing; }, kPatience);
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (const Card* c = cards[i].get())
            bot_->See(static_cast<int>(i), CodeOf(*c), engine().clock.time);

    int open = -1, openCode = 0;
    // A wrong pair takes taps again once it has shaken, while it is still turning back. A player waits for
    // it: choosing among the other cards alone can leave only unlike ones, a mismatch forced by the timing.
    int wrong[2] = {-1, -1};
    auto turnedBack = [&] {
        for (int i : wrong)
            if (const Card* c = i >= 0 ? cards[static_cast<std::size_t>(i)].get() : nullptr; c && c->isOpen)
                return false;
        return true;
    };
    for (int taps = 0; taps < 1000 && !Status::isDisplayedResult; ++taps) {
        const bool ready = clock_.AdvanceUntil(
            [&] { return Status::isDisplayedResult || (TableOpen() && turnedBack() && !FaceDown().empty()); },
            kPatience);
        if (!ready || Status::isDisplayedResult)
            break;
        wrong[0] = wrong[1] = -1;  // face down again: from now on they are cards like any other
        const int pick = bot_->Choose(FaceDown(), open, openCode, engine().clock.time);
        if (!TapCard(pick)) {
            clock_.Frame(kFrame);  // the tap did not take (something lies over the card): try again
            continue;
        }
        const int code = CodeOf(*cards[static_cast<std::size_t>(pick)]);
        bot_->See(pick, code, engine().clock.time);
        if (afterTap)
            afterTap();
        if (open < 0) {
            open = pick;
            openCode = code;
            continue;
        }
        const bool matched = code == openCode;
        if (matched) {
            bot_->Gone(open);
            bot_->Gone(pick);
        } else {
            ++a.mismatches;
            wrong[0] = open;
            wrong[1] = pick;
        }
        open = -1;
        if (Status::isDisplayedResult)
            break;
        // After a match the next pair may start as soon as the table takes taps again: a matched card leaves
        // the ray casts as it leaves the table, so its flight to the avatar covers nothing.
    }
    a.finished = Status::isDisplayedResult;
    a.won = a.finished && static_cast<bool>(game->completeCanvas);
    a.heartsLeft = game->lifeManager ? game->lifeManager->activeHeartCount : 0;
    a.seconds = engine().clock.time - start;
    return a;
}

void Simulation::NextAttempt(int level, bool won) {
    GameSystem* game = GameSystem::instance.get();
    Button* button = nullptr;
    if (game && won && game->completeCanvas)
        button = ButtonOf(game->completeCanvas->tapToNextTextButton.get());
    else if (game && !won && game->failCanvas)
        button = ButtonOf(game->failCanvas->restartTextButton.get());
    Ref<Button> held(button);
    if (won)
        SetProgress(level);  // the win moved the progress on: deal the same level again
    const bool shown = held && clock_.AdvanceUntil([&] { return Shown(held.get()); }, kPatience);
    if (!shown || !held->Press()) {
        engine().scenes.Load(GameScene::kName);
        ++fallbackLoads_;
    }
    // An interstitial shown by the press pauses the game over the reload: wait for it to close, as a player
    // does. The game clock stands still meanwhile, so the attempt's times do not count the ad.
    clock_.AdvanceUntil(
        [this] { return !services_.ads || services_.ads->showing().kind == AdSimulator::Kind::None; },
        kPatience);
    clock_.Frame(0);  // the load, or the resume from under the ad
    clock_.Frame(0);  // the level starts
}

std::vector<Simulation::Attempt> Simulation::PlayLevel(int level, int runs) {
    std::vector<Attempt> out;
    if (error_ || runs <= 0)
        return out;
    out.reserve(static_cast<std::size_t>(runs));
    StartLevel(level);
    for (int r = 0; r < runs; ++r) {
        out.push_back(PlayAttempt(level));
        if (r + 1 < runs) {
            if (out.back().finished)
                NextAttempt(level, out.back().won);
            else
                StartLevel(level);
        }
    }
    return out;
}

// --- the report ------------------------------------------------------------------------------------------

Simulation::LevelRow Simulation::Summarize(int level, const std::vector<Attempt>& attempts) {
    LevelRow row;
    row.level = level;
    row.cards = static_cast<int>(LevelData::GetLevel(level - 1).size());
    row.attempts = static_cast<int>(attempts.size());
    if (attempts.empty())
        return row;
    std::vector<int> mismatches;
    double hearts = 0, seconds = 0, allMismatches = 0;
    for (const Attempt& a : attempts) {
        mismatches.push_back(a.mismatches);
        allMismatches += a.mismatches;
        hearts += a.heartsLeft;
        if (a.won) {
            ++row.wins;
            seconds += a.seconds;
        }
    }
    const double n = static_cast<double>(attempts.size());
    row.winRate = row.wins / n;
    row.meanMismatches = allMismatches / n;
    row.meanHeartsLeft = hearts / n;
    row.meanSecondsToFinish = row.wins > 0 ? seconds / row.wins : -1;
    std::sort(mismatches.begin(), mismatches.end());
    const auto rank = static_cast<std::size_t>(std::ceil(0.9 * n));
    row.p90Mismatches = mismatches[std::max<std::size_t>(rank, 1) - 1];
    return row;
}

std::string Simulation::Csv(const std::vector<LevelRow>& rows) {
    std::string s =
        "level,cards,attempts,win_rate,mean_mismatches,p90_mismatches,mean_hearts_left,mean_seconds_to_"
        "finish\n";
    char line[256];
    for (const LevelRow& r : rows) {
        char finish[32] = "";
        if (r.meanSecondsToFinish >= 0)
            std::snprintf(finish, sizeof finish, "%.2f", r.meanSecondsToFinish);
        std::snprintf(line, sizeof line, "%d,%d,%d,%.4f,%.3f,%d,%.3f,%s\n", r.level, r.cards, r.attempts,
                      r.winRate, r.meanMismatches, r.p90Mismatches, r.meanHeartsLeft, finish);
        s += line;
    }
    return s;
}

std::string Simulation::Svg(const std::vector<LevelRow>& rows, const std::string& title) {
    // Plot area, in pixels.
    const double left = 70, right = 930, top = 70, bottom = 400, width = 1000, height = 480;
    int first = rows.empty() ? 1 : rows.front().level, last = rows.empty() ? 1 : rows.back().level;
    int maxCards = 2;
    double maxMismatches = 5;
    for (const LevelRow& r : rows) {
        maxCards = std::max(maxCards, r.cards);
        maxMismatches = std::max(maxMismatches, std::ceil(r.meanMismatches));
    }
    const int slots = last - first + 1;
    const double slot = (right - left) / slots;
    auto x = [&](int level) { return left + (level - first + 0.5) * slot; };
    auto yShare = [&](double share) { return bottom - share * (bottom - top); };
    char buf[512];
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\" font-family=\"sans-serif\" font-size=\"12\">\n";
    s << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    s << "<text x=\"" << width / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"18\">" << title
      << "</text>\n";
    // Grid and the left axis: win rate.
    for (int k = 0; k <= 4; ++k) {
        const double y = yShare(k / 4.0);
        std::snprintf(buf, sizeof buf,
                      "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
                      "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"end\" fill=\"#1f5fbf\">%d%%</text>\n"
                      "<text x=\"%.1f\" y=\"%.1f\" fill=\"#c0392b\">%.1f</text>\n",
                      left, y, right, y, left - 6, y + 4, k * 25, right + 6, y + 4, maxMismatches * k / 4.0);
        s << buf;
    }
    // Card count as bars, scaled to the full height.
    for (const LevelRow& r : rows) {
        const double h = (bottom - top) * r.cards / maxCards;
        std::snprintf(buf, sizeof buf,
                      "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"#e6e6e6\">"
                      "<title>level %d: %d cards, win rate %.0f%%, %.2f mismatches</title></rect>\n",
                      x(r.level) - slot * 0.4, bottom - h, slot * 0.8, h, r.level, r.cards, r.winRate * 100,
                      r.meanMismatches);
        s << buf;
    }
    auto polyline = [&](const char* colour, auto y) {
        s << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (const LevelRow& r : rows) {
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", x(r.level), y(r));
            s << buf;
        }
        s << "\"/>\n";
    };
    polyline("#1f5fbf", [&](const LevelRow& r) { return yShare(r.winRate); });
    polyline("#c0392b", [&](const LevelRow& r) { return yShare(r.meanMismatches / maxMismatches); });
    // Level numbers along the bottom.
    const int step = slots > 50 ? 10 : (slots > 20 ? 5 : 1);
    for (int level = first; level <= last; ++level) {
        if (level != first && level % step != 0)
            continue;
        std::snprintf(buf, sizeof buf, "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">%d</text>\n",
                      x(level), bottom + 16, level);
        s << buf;
    }
    std::snprintf(buf, sizeof buf,
                  "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"#333\"/>\n"
                  "<text x=\"%.1f\" y=\"%.1f\" text-anchor=\"middle\">level</text>\n"
                  "<text x=\"20\" y=\"%.1f\" fill=\"#1f5fbf\" transform=\"rotate(-90 20 %.1f)\" "
                  "text-anchor=\"middle\">win rate</text>\n"
                  "<text x=\"980\" y=\"%.1f\" fill=\"#c0392b\" transform=\"rotate(90 980 %.1f)\" "
                  "text-anchor=\"middle\">mean mismatches per attempt</text>\n",
                  left, bottom, right, bottom, (left + right) / 2, bottom + 34, (top + bottom) / 2,
                  (top + bottom) / 2, (top + bottom) / 2, (top + bottom) / 2);
    s << buf;
    // Legend.
    std::snprintf(buf, sizeof buf,
                  "<g transform=\"translate(%.1f,%.1f)\">"
                  "<line x1=\"0\" y1=\"0\" x2=\"24\" y2=\"0\" stroke=\"#1f5fbf\" stroke-width=\"2\"/>"
                  "<text x=\"30\" y=\"4\">win rate</text>"
                  "<line x1=\"120\" y1=\"0\" x2=\"144\" y2=\"0\" stroke=\"#c0392b\" stroke-width=\"2\"/>"
                  "<text x=\"150\" y=\"4\">mean mismatches</text>"
                  "<rect x=\"290\" y=\"-6\" width=\"24\" height=\"12\" fill=\"#e6e6e6\"/>"
                  "<text x=\"320\" y=\"4\">cards on the table (tallest bar: %d)</text></g>\n",
                  left, height - 24, maxCards);
    s << buf << "</svg>\n";
    return s.str();
}

bool Simulation::ParseLevels(const std::string& text, int& first, int& last) {
    int a = 0, b = 0;
    char dash = 0, extra = 0;
    const int n = std::sscanf(text.c_str(), "%d%c%d%c", &a, &dash, &b, &extra);
    if (n == 1)
        b = a;
    else if (n != 3 || dash != '-')
        return false;
    if (a < 1 || b < a || b > LevelData::lastLevelNumber)
        return false;
    first = a;
    last = b;
    return true;
}

// --- worker processes ------------------------------------------------------------------------------------

namespace {

// Whole or not at all, so that the parent never reads a short list of attempts as the level's result.
std::optional<std::string> WriteAttempts(const std::filesystem::path& file,
                                         const std::vector<Simulation::Attempt>& attempts) {
    std::ostringstream out;
    out.precision(17);
    for (const auto& a : attempts)
        out << a.level << ' ' << a.finished << ' ' << a.won << ' ' << a.mismatches << ' ' << a.heartsLeft
            << ' ' << a.seconds << '\n';
    return DurableFile::Write(file, out.str());
}

bool ReadAttempts(const std::filesystem::path& file, std::vector<Simulation::Attempt>& attempts) {
    std::ifstream in(file);
    if (!in)
        return false;
    Simulation::Attempt a;
    while (in >> a.level >> a.finished >> a.won >> a.mismatches >> a.heartsLeft >> a.seconds)
        attempts.push_back(a);
    return true;
}

// Plays one level in this (child) process and leaves its attempts in `file`; the exit code says how it went.
int PlayLevelInWorker(const Simulation::Options& options, int level, const std::filesystem::path& dir,
                      const std::filesystem::path& file) {
    Simulation sim(dir, options);
    if (const auto& problem = sim.error()) {
        std::fprintf(stderr, "simulate: level %d: %s\n", level, problem->c_str());
        return 1;
    }
    if (auto problem = WriteAttempts(file, sim.PlayLevel(level, options.runs))) {
        std::fprintf(stderr, "simulate: level %d: %s\n", level, problem->c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int Simulation::Run(const Options& options, std::ostream& out, std::ostream& err) {
    if (const Result<Bot::Kind> kind = Bot::KindFromName(options.bot); !kind) {
        err << "simulate: " << kind.error() << "\n";
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(options.out, ec);
    if (ec) {
        err << "simulate: cannot make " << options.out << ": " << ec.message() << "\n";
        return 1;
    }
    // The workers' data folders and results; on a memory file system the save file's flush costs nothing.
    const TempFolder workFolder("wardrobe-pairs-sim", TempFolder::Where::Memory);
    if (!workFolder.made()) {
        err << "simulate: " << workFolder.error() << "\n";
        return 1;
    }
    const std::filesystem::path& base = workFolder.path();
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    const int total = options.lastLevel - options.firstLevel + 1;
    const int jobs = std::max(1, options.jobs);
    std::map<pid_t, int> running;  // worker -> level
    // SIGINT and SIGTERM stop the report between two waits, with the workers ended and their folder gone.
    StopSignals::Install();
    bool failed = false;
    int next = options.firstLevel, done = 0;
    out.flush();
    err.flush();
    std::fflush(nullptr);
    while (next <= options.lastLevel || !running.empty()) {
        while (!failed && next <= options.lastLevel && static_cast<int>(running.size()) < jobs) {
            const int level = next++;
            const pid_t pid = fork();
            if (pid < 0) {
                err << "simulate: cannot start a worker\n";
                failed = true;
                break;
            }
            if (pid == 0) {
                // The worker's own game, statics and all; it leaves without running the parent's clean-up.
                // A stop is the parent's to handle: it ends its workers with SIGTERM.
                StopSignals::Reset();
                const int code = PlayLevelInWorker(options, level, base / ("level-" + std::to_string(level)),
                                                   base / ("level-" + std::to_string(level) + ".txt"));
                std::fflush(nullptr);
                _exit(code);
            }
            running[pid] = level;
        }
        if (running.empty())
            break;
        // A worker's end or a stop, whichever comes first: looking every 20 ms leaves no moment in which a
        // stop could go unseen until the next worker ends (a blocking wait could start just after the
        // signal).
        int status = 0;
        pid_t pid = 0;
        while (!StopSignals::Requested() && (pid = waitpid(-1, &status, WNOHANG)) == 0) {
            const timespec pause{0, 20'000'000};
            ::nanosleep(&pause, nullptr);  // a stop signal cuts it short
        }
        if (pid < 0 && errno == EINTR && !StopSignals::Requested())
            continue;
        if (pid < 0 || StopSignals::Requested()) {
            // Stopped (or the workers cannot be waited for): end every worker, and let the scratch folder go.
            for (const auto& [worker, level] : running)
                ::kill(worker, SIGTERM);
            for (const auto& [worker, level] : running)
                while (::waitpid(worker, nullptr, 0) < 0 && errno == EINTR) {
                }
            if (terminal)
                out << "\n";
            if (StopSignals::Requested()) {
                err << "simulate: stopped by signal " << StopSignals::Signal() << "; no report written\n";
                return StopSignals::ExitCode();
            }
            err << "simulate: cannot wait for the workers\n";
            return 1;
        }
        auto it = running.find(pid);
        if (it == running.end())
            continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            err << "simulate: the worker for level " << it->second << " failed\n";
            failed = true;
        }
        running.erase(it);
        ++done;
        if (terminal)
            out << "\rsimulate: " << done << "/" << total << " levels" << std::flush;
    }
    if (terminal)
        out << "\n";
    std::vector<LevelRow> rows;
    for (int level = options.firstLevel; !failed && level <= options.lastLevel; ++level) {
        std::vector<Attempt> attempts;
        if (!ReadAttempts(base / ("level-" + std::to_string(level) + ".txt"), attempts)) {
            err << "simulate: no results for level " << level << "\n";
            failed = true;
            break;
        }
        rows.push_back(Summarize(level, attempts));
    }
    if (failed)
        return 1;
    const std::string title = "Difficulty by level: " + options.bot + " bot, " +
                              std::to_string(options.runs) + " attempts per level, seed " +
                              std::to_string(options.seed);
    for (auto [name, text] : {std::pair{"levels.csv", Csv(rows)}, std::pair{"report.svg", Svg(rows, title)}})
        if (auto problem = DurableFile::Write(options.out / name, text)) {
            err << "simulate: " << *problem << "\n";
            return 1;
        }
    out << "simulate: " << rows.size() << " levels written to " << (options.out / "levels.csv").string()
        << " and " << (options.out / "report.svg").string() << "\n";
    return 0;
}

}  // namespace wp::bots
