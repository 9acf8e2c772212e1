// The game's screens drawn by the desktop renderer in one offscreen window, each beside a minimal peer drawn
// in the same window: as many textured quads as the screen shows, one texture, one draw each. Per screen:
// `ms_per_frame` (draw and finish), `draws`, `quads` (pictures and mesh parts the screen shows), the peer's
// time and `ratio` = game / peer, and `main_ms_per_frame` / `peer_main_ms_per_frame`: the processor time the
// main thread spent on each (our code and the driver's vertex work, set-up and binning; not its raster
// threads). BM_ShopRevisit times the first frame of every visit to the shop after the first against the
// shop's later frames.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/MinimalPeer.h"
#include "game/art/GameArt.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "game/scenes/SkinScene.h"
#include "platform/Engine.h"
#include "platform/TempFolder.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/GlRenderer.h"
#include "platform/desktop/TtfTextRasterizer.h"
#include "tools/play/PlayRunner.h"

namespace {

using namespace wp;
using Wall = std::chrono::steady_clock;

double MsSince(Wall::time_point start) {
    return std::chrono::duration<double, std::milli>(Wall::now() - start).count();
}

// The calling thread's processor time so far, milliseconds.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

using Peer = bench::Peer;

// The one window of the run, its renderer and the peer.
struct Window {
    Window() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        if (auto problem = host.Open({.hidden = true, .audio = false})) {
            std::fprintf(stderr, "render_bench: no window: %s\n", problem->c_str());
            std::exit(1);
        }
        renderer = std::make_unique<desktop::GlRenderer>(
            placeholder.log, std::make_unique<desktop::TtfTextRasterizer>(placeholder.log));
        peer = std::make_unique<Peer>();
    }
    static Window& Get() {
        static Window w;
        return w;
    }
    Engine placeholder{AppData(std::filesystem::temp_directory_path()), Resources(Resources::Resolve({}))};
    desktop::DesktopHost host{placeholder};
    std::unique_ptr<desktop::GlRenderer> renderer;
    std::unique_ptr<Peer> peer;
};

// A game in a fresh data folder brought to a screen by a play script.
struct ScreenGame {
    explicit ScreenGame(const std::string& script, int achievedLevel = 0) {
        const std::optional<std::string> problem =
            dir.made() ? GameBoot::Boot(engine, play::PlayRunner::BootOptions(), services) : dir.error();
        if (problem) {
            std::fprintf(stderr, "render_bench: the game does not start: %s\n", problem->c_str());
            std::exit(1);
        }
        GameArt::Register(engine);
        if (achievedLevel > 0) {
            SaveDataManager::Load(engine);
            SaveDataManager::saveData->achievedLevel = achievedLevel;
            SaveDataManager::Save(engine);
        }
        Window::Get().host.Attach(engine);
        play::HeadlessPlayHost playHost(engine);
        play::PlayRunner runner(engine, services, playHost);
        std::ostringstream out, err;
        if (runner.Run("screen", script, out, err) != play::PlayRunner::kPassed) {
            std::fprintf(stderr, "render_bench: the screen's script fails: %s\n", err.str().c_str());
            std::exit(1);
        }
    }
    ~ScreenGame() { Window::Get().host.Attach(Window::Get().placeholder); }
    // One frame drawn and finished; milliseconds. `mainMs` adds up the main thread's share.
    double DrawFrame() {
        Window& w = Window::Get();
        auto start = Wall::now();
        const double main = ThreadMs();
        w.renderer->Draw(engine, engine.screen.width, engine.screen.height);
        glFinish();
        mainMs += ThreadMs() - main;
        return MsSince(start);
    }
    double mainMs = 0;

    TempFolder dir{"wardrobe-pairs-bench"};
    Engine engine{AppData(dir.path()), Resources(Resources::Resolve({}))};
    LocalServices services;
};

// `moving`: the game runs a frame of a sixtieth of a second (untimed) before each one drawn, so that what
// moves on the screen while the player looks at it moves in the frames timed; `draws` is then the most any
// frame took.
void TimeScreen(benchmark::State& state, const std::string& script, int achievedLevel = 0,
                bool moving = false) {
    ScreenGame game(script, achievedLevel);
    Window& w = Window::Get();
    for (int i = 0; i < 3; ++i)
        game.DrawFrame();  // warm: uploads and the driver's first-use work
    int draws = w.renderer->drawCalls();
    const int quads = w.renderer->quadsDrawn();
    double gameMs = 0, peerMs = 0, peerMainMs = 0;
    long frames = 0;
    game.mainMs = 0;
    for (auto _ : state) {
        if (moving) {
            state.PauseTiming();
            game.engine.Frame(1.0 / 60);
            state.ResumeTiming();
        }
        gameMs += game.DrawFrame();
        draws = std::max(draws, w.renderer->drawCalls());
        auto start = Wall::now();
        const double main = ThreadMs();
        w.peer->Draw(quads, game.engine.screen.width, game.engine.screen.height);
        glFinish();
        peerMainMs += ThreadMs() - main;
        peerMs += MsSince(start);
        ++frames;
    }
    const double n = static_cast<double>(frames);
    state.counters["ms_per_frame"] = gameMs / n;
    state.counters["peer_ms_per_frame"] = peerMs / n;
    state.counters["ratio"] = gameMs / peerMs;
    state.counters["main_ms_per_frame"] = game.mainMs / n;
    state.counters["peer_main_ms_per_frame"] = peerMainMs / n;
    state.counters["draws"] = draws;
    state.counters["quads"] = quads;
}

const char* kCompleteLevel1 = R"(wait 4
tap-card 201
tap-card 201
wait 1.2
tap-card 101
tap-card 101
wait 1.2
tap-card 301
tap-card 301
)";

void BM_Table_Level1(benchmark::State& state) {
    TimeScreen(state, "wait 0.5\n");
}
void BM_Table_Level100(benchmark::State& state) {
    TimeScreen(state, "wait 0.5\n", 99);
}
void BM_Completion_Confetti(benchmark::State& state) {
    TimeScreen(state, std::string(kCompleteLevel1) + "wait 4\n");
}
void BM_Failure(benchmark::State& state) {
    std::string script = "wait 4\n";
    for (int i = 0; i < 5; ++i)
        script += "tap-card 101\ntap-card 201\nwait 2\n";
    TimeScreen(state, script + "wait 6\n");
}
// The day's bonus collected first, so that its dialog does not open over the shop (it has a screen of its
// own).
const char* kIntoTheShop =
    "day set 2024-03-05\nwait 4.5\npress daily-bonus\npress collect\nwait 1\npress shop\nwait 0.5\n";

void BM_Shop_Skins(benchmark::State& state) {
    TimeScreen(state, kIntoTheShop);
}
void BM_Shop_Backgrounds(benchmark::State& state) {
    TimeScreen(state, std::string(kIntoTheShop) + "press toggle\nwait 0.3\n");
}
// The shine behind the dialog turns all the while it is open: timed turning.
void BM_DailyBonusDialog(benchmark::State& state) {
    TimeScreen(state, "day set 2024-03-05\nwait 4.5\npress daily-bonus\nwait 0.6\n", 0, true);
}

// Back to the table and into the shop again, every iteration: the first shop frame of each visit after the
// first, against the frames that follow it.
void BM_ShopRevisit(benchmark::State& state) {
    ScreenGame game(kIntoTheShop);
    for (int i = 0; i < 3; ++i)
        game.DrawFrame();
    double firstMs = 0, laterMs = 0, worstFirst = 0;
    long visits = 0;
    for (auto _ : state) {
        game.engine.tweens.KillAll();
        game.engine.LoadSceneNow(GameScene::kName);
        game.engine.Frame(1.0 / 60);
        game.DrawFrame();
        game.engine.tweens.KillAll();
        game.engine.LoadSceneNow(SkinScene::kName);
        game.engine.Frame(1.0 / 60);
        double first = game.DrawFrame();
        firstMs += first;
        worstFirst = std::max(worstFirst, first);
        game.engine.Frame(1.0 / 60);
        laterMs += game.DrawFrame();
        ++visits;
    }
    const double n = static_cast<double>(visits);
    state.counters["first_ms"] = firstMs / n;
    state.counters["worst_first_ms"] = worstFirst;
    state.counters["later_ms"] = laterMs / n;
    state.counters["first_over_later"] = firstMs / laterMs;
}

BENCHMARK(BM_Table_Level1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Table_Level100)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Completion_Confetti)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Failure)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Shop_Skins)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_Shop_Backgrounds)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_DailyBonusDialog)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BM_ShopRevisit)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
