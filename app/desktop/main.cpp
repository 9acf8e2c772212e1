// wardrobe-pairs: the game in a window. With --script it plays a play script on the real renderer instead,
// writing `shot NAME` pictures to --screenshot-dir; with no display it draws offscreen.
#include <CLI/CLI.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <iostream>
#include <memory>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "game/art/GameArt.h"
#include "game/art/GameSounds.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/DataFolderLock.h"
#include "platform/Engine.h"
#include "platform/ResidentMemory.h"
#include "platform/StopSignals.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/desktop/PngWriter.h"
#include "tools/play/PlayRunner.h"

namespace {

using namespace wp;
using WallTime = std::chrono::steady_clock;

bool HasDisplay() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && *driver)
        return std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

void CannotOpenWindow(const std::string& problem) {
    std::cerr << "wardrobe-pairs: cannot open the game's window: " << problem << "\n";
}

// The sounds, each made on a worker of its own begun once the first frame is drawn (an effect takes up to
// about 20 ms, the music a tenth of a second or more), and registered between two frames once made. A clip
// the game asks for before then is played once it is there; the first ones come with the memorising turn,
// half a second in. The workers give way to the frames (they run at a lower priority).
std::vector<std::future<void>> MakeSounds(Engine& engine) {
    std::vector<std::future<void>> making;
    for (const std::string& name : GameSounds::Names())
        making.push_back(std::async(std::launch::async, [&engine, name] {
#if defined(__linux__)
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);  // this thread's alone on Linux
#endif
            engine.mainThread.Post([&engine, name, sound = GameSounds::Make(name)] {
                engine.resources.RegisterSound(name, sound);
            });
        }));
    return making;
}

// Loads "Game", runs and draws its first frame, tells the log how long start-up took, then runs `drawn`. The
// scene is built while the window's GL side is still being made; false when that failed (said on standard
// error).
bool ShowFirstScene(Engine& engine, desktop::DesktopHost& host, WallTime::time_point started,
                    const std::function<void()>& drawn) {
    engine.LoadSceneNow(GameScene::kName);
    engine.Frame(0);
    if (auto problem = host.FinishOpening()) {
        CannotOpenWindow(*problem);
        return false;
    }
    host.Draw();
    host.Present();
    auto firstFrameMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(WallTime::now() - started).count();
    engine.log.Info("First frame drawn " + std::to_string(firstFrameMs) + " ms after start, " +
                    std::to_string(host.drawCalls()) + " draw calls, " + std::to_string(ResidentKb() / 1024) +
                    " MB resident");
    drawn();
    return true;
}

// Script frames go through the window: each engine frame also takes the window's events, and a shot draws the
// frame and writes it out.
class WindowPlayHost : public play::PlayHost {
public:
    WindowPlayHost(Engine& engine, desktop::DesktopHost& host, std::string shotDir,
                   WallTime::time_point started, bool realTime, std::function<void()> drawn)
        : PlayHost(engine),
          host_(host),
          shotDir_(std::move(shotDir)),
          started_(started),
          realTime_(realTime),
          drawn_(std::move(drawn)) {}
    void StartFirstScene() override {
        if (!ShowFirstScene(engine_, host_, started_, drawn_))
            host_.Quit();
    }
    void Frame(double deltaTime) override {
        host_.PumpEvents();
        engine_.Frame(deltaTime);
        host_.UpdateAudio();
        // With sound the script keeps to the wall clock, so that what is heard comes when it is played.
        if (realTime_) {
            played_ += std::chrono::duration<double>(deltaTime);
            std::this_thread::sleep_until(paceFrom_ +
                                          std::chrono::duration_cast<WallTime::duration>(played_));
        }
    }
    void Draw() override { host_.Draw(); }
    bool Stopped() override { return host_.quitting() || PlayHost::Stopped(); }
    std::optional<std::string> Shot(const std::string& name) override {
        if (shotDir_.empty())
            return "no --screenshot-dir for '" + name + "'";
        host_.Draw();
        Bitmap picture = host_.ReadPixels();
        engine_.log.Info("Shot " + name + ": " + std::to_string(host_.drawCalls()) + " draw calls");
        host_.Present();
        return desktop::PngWriter::Write(std::filesystem::path(shotDir_) / (name + ".png"), picture);
    }

private:
    desktop::DesktopHost& host_;
    std::string shotDir_;
    WallTime::time_point started_;
    bool realTime_;
    std::function<void()> drawn_;  // run once the first frame is drawn
    WallTime::time_point paceFrom_ = WallTime::now();
    std::chrono::duration<double> played_{0};
};

}  // namespace

int main(int argc, char** argv) {
    const WallTime::time_point started = WallTime::now();
#if defined(__GLIBC__)
    // The heaps grow in steps of 16 MB of address space (pages are still only taken as they are touched).
    // By default a thread's heap grows a page or so at a time, each step a system call that holds up every
    // other thread's memory map: the start-up's threads (the driver's shader compiler above all, and the
    // driver's loading on this one) spent milliseconds there.
    mallopt(M_TOP_PAD, 16 << 20);
#endif
    CLI::App app{"Wardrobe Pairs"};
    std::string dataDir, resources, script, shotDir;
    std::uint64_t seed = 0;
    bool noVideo = std::getenv("WARDROBE_PAIRS_NO_VIDEO") != nullptr;
    std::string window = "720x1280";
    app.add_option("--data-dir", dataDir, "folder of the save file and the local services' state");
    app.add_option("--resources", resources, "folder of Parameters.json");
    app.add_option("--seed", seed, "seed of the shared random generator (default: from the clock)")
        ->check(CLI::Validator(
            [](const std::string& text) { return play::PlayRunner::ParseSeed(text).error(); }, "SEED"));
    app.add_option("--script", script,
                   "play this play script on the renderer instead of waiting for a player");
    app.add_option("--screenshot-dir", shotDir, "where the script's `shot NAME` pictures go");
    bool audio = false;
    app.add_flag("--audio", audio, "play sound while a script runs (the window always does)");
    app.add_option("--window", window, "window size WxH in pixels (default 720x1280)");
    app.add_flag("--no-video", noVideo, "rewarded videos are never available (also WARDROBE_PAIRS_NO_VIDEO)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }

    std::string scriptText;
    if (!script.empty()) {
        Result<std::string> read = play::PlayRunner::ReadScript(script);
        if (!read) {
            std::cerr << "wardrobe-pairs: " << read.error() << "\n";
            return play::PlayRunner::kBadScript;
        }
        scriptText = std::move(*read);
        // A script needs no screen: draw offscreen when there is no display to draw on.
        if (!HasDisplay())
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }

    Engine engine(AppData(AppData::Resolve(dataDir)), Resources(Resources::Resolve(resources)));
    engine.log.SetEcho(true);
    engine.Seed(seed != 0 ? seed : static_cast<std::uint64_t>(WallTime::now().time_since_epoch().count()));
    desktop::DesktopHost::Options options;
    options.hidden = !script.empty() && !HasDisplay();
    const Result<std::pair<int, int>> size = play::PlayRunner::ParseWindow(window);
    if (!size) {
        std::cerr << "wardrobe-pairs: " << size.error() << "\n";
        return play::PlayRunner::kBadScript;
    }
    std::tie(options.width, options.height) = *size;
    options.audio = script.empty() || audio;
    // Painted once per art version, its parts at once, then read from the user's cache folder; a painting is
    // written to the cache once the first frame is drawn.
    GameArt::SetCacheFolder(AppData::CacheFolder());
    GameArt::SetRunner([](const std::vector<std::function<void()>>& jobs) {
        std::vector<std::future<void>> running;
        for (const std::function<void()>& job : jobs)
            running.push_back(std::async(std::launch::async, job));
        for (std::future<void>& r : running)
            r.get();
    });
    // A painting, the longest part of a first start of an art version, begins at once. Reading the cache and
    // booting wait until the window is open: the driver's loading is most of the window's opening, and it
    // goes slower by a quarter with other threads of the game faulting in memory meanwhile (they share the
    // memory map). Both then go on while the GL side is made.
    std::future<void> art;
    if (!GameArt::InCache())
        art = std::async(std::launch::async, &GameArt::Prepare);

    std::vector<std::future<void>> sounds;
    std::future<void> caching;
    auto afterFirstFrame = [&] {
        if (options.audio)
            sounds = MakeSounds(engine);
        caching = std::async(std::launch::async, [&engine] {
            if (std::optional<std::string> problem = GameArt::KeepInCache())
                engine.log.Info(*problem);  // the log takes lines from any thread
        });
    };
    LocalServices services;
    auto host = std::make_unique<desktop::DesktopHost>(engine);
    // A scripted run ends between two frames on SIGINT or SIGTERM. Taken before the window opens, so that
    // the window system leaves the signals to us (it would turn them into a close nobody reads mid-script).
    if (!script.empty())
        StopSignals::Install();
    // This thread opens the window; then the window's GL side is made on a worker while the game boots on
    // another (they share only the log) and the first scene is built, and the window shows once it can draw.
    // A script may move the day; a player's game runs on the machine's clock.
    const GameBoot::Options bootOptions =
        script.empty() ? GameBoot::Options{.systemLanguage = true} : play::PlayRunner::BootOptions();
    const std::optional<std::string> windowProblem = host->StartOpening(options);
    std::future<std::optional<std::string>> booting =
        std::async(std::launch::async, [&] { return GameBoot::Boot(engine, bootOptions, services); });
    if (!art.valid())
        art = std::async(std::launch::async, &GameArt::Prepare);
    if (auto problem = booting.get()) {
        std::cerr << "wardrobe-pairs: " << *problem << "\n";
        host.reset();  // closes the window that never showed before the box opens
        if (script.empty() && HasDisplay()) {
            // A player who started the game again is told so in their words; once the box is closed the
            // open one comes forward (before, it would cover the box and leave this copy waiting behind it).
            const std::optional<std::string> again =
                GameBoot::AnotherCopy(engine, bootOptions.systemLanguage);
            desktop::DesktopHost::ShowStartUpProblem(again ? *again : *problem);
            if (again && !DataFolderLock::AskHolderForward(engine.appData.directory()))
                std::cerr << "wardrobe-pairs: cannot ask the open game to come forward\n";
        }
        return 1;
    }
    if (windowProblem) {
        CannotOpenWindow(*windowProblem);
        return 1;
    }
    if (noVideo && services.ads)
        services.ads->SetRewardedAvailable(false);
    host->overlay.ads = services.ads;
    host->overlay.review = services.storeReview;
    host->overlay.vibration = services.vibration;
    host->askedForward = [lock = services.folderLock] { return lock && lock->TakeForwardRequest(); };
    art.wait();
    GameArt::Register(engine);
    if (script.empty()) {
        if (!ShowFirstScene(engine, *host, started, afterFirstFrame))
            return 1;
        // The window's own icon, for the task bars that do not find it through the menu entry: painted on a
        // worker once the first frame is on the screen, set between two frames.
        std::future<void> icon = std::async(std::launch::async, [&engine, &host] {
            std::shared_ptr<const Bitmap> picture = GameArt::AppIcon(64);
            engine.mainThread.Post([&host, picture] {
                if (picture)
                    host->SetIcon(*picture);
            });
        });
        host->Run();
        return 0;
    }
    WindowPlayHost playHost(engine, *host, shotDir, started, audio, afterFirstFrame);
    play::PlayRunner runner(engine, services, playHost);
    int result = runner.Run(script, scriptText, std::cout, std::cerr);
    engine.log.Info("Script done: " + std::to_string(ResidentKb() / 1024) + " MB resident at the end");
    return result;
}
