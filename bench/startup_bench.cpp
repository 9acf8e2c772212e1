// Start-up to the first frame: the desktop game, started offscreen with a script that only waits, against a
// minimal peer (this program with --peer: an SDL2 window, an OpenGL 3.3 context, one texture, textured quads,
// one frame). Both tell their own first-frame time from the start of main; every iteration starts each once.
// The game starts silent (a script run) and, in the second benchmark, with its sound on as a player's does.
// The game's art cache folder is kept across iterations (a warm start) and filled before the first. The
// counters are medians of the iterations.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/MinimalPeer.h"
#include "platform/TempFolder.h"

namespace {

using Wall = std::chrono::steady_clock;

// The peer's whole life: window, context, the minimal peer's 60 quads, one swap; prints its first-frame time.
int Peer(Wall::time_point started) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 1280,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return 1;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
        return 1;
    {
        wp::bench::Peer peer;
        peer.Draw(60, 720, 1280);
        SDL_GL_SwapWindow(window);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Wall::now() - started).count();
    std::printf("First frame drawn %lld ms after start\n", static_cast<long long>(ms));
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

std::string self;  // this program, for the peer runs

// Runs `command` and returns the milliseconds of its "First frame drawn N ms" line; < 0 when there is none.
double FirstFrameMs(const std::string& command) {
    FILE* out = popen((command + " 2>&1").c_str(), "r");
    if (!out)
        return -1;
    double ms = -1;
    char line[512];
    while (std::fgets(line, sizeof line, out))
        if (const char* at = std::strstr(line, "First frame drawn "))
            ms = std::strtod(at + std::strlen("First frame drawn "), nullptr);
    pclose(out);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// `switches` are the game's own beyond the data folder and the script: "--audio" starts it as a player's game
// does, making its sounds.
void BM_StartUp(benchmark::State& state, const std::string& switches) {
    wp::TempFolder dir("wardrobe-pairs-startup");
    const std::string cache = (dir.path() / "cache").string(), script = (dir.path() / "wait.play").string();
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fputs("wait 0.1\n", f);
        std::fclose(f);
    }
    const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='" + cache + "' ";
    int run = 0;
    auto game = [&] {
        const std::string data = (dir.path() / ("data" + std::to_string(run++))).string();
        return FirstFrameMs(env + "'" WP_GAME_PROGRAM "' --data-dir '" + data + "' --script '" + script +
                            "' " + switches);
    };
    if (game() < 0) {  // paints the art and fills the cache
        state.SkipWithError("the game printed no first-frame time");
        return;
    }
    // Medians: on a shared machine one start in a few lands in a busy moment and would swing a mean.
    std::vector<double> gameMs, peerMs, ratios;
    for (auto _ : state) {
        gameMs.push_back(game());
        peerMs.push_back(FirstFrameMs(env + "'" + self + "' --peer"));
        ratios.push_back(gameMs.back() / peerMs.back());
    }
    state.counters["first_frame_ms"] = Median(gameMs);
    state.counters["peer_first_frame_ms"] = Median(peerMs);
    state.counters["ratio"] = Median(ratios);  // of the pairs started one after the other
}
BENCHMARK_CAPTURE(BM_StartUp, silent, std::string())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);
BENCHMARK_CAPTURE(BM_StartUp, with_sound, std::string("--audio"))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(9);

}  // namespace

int main(int argc, char** argv) {
    const Wall::time_point started = Wall::now();
    if (argc > 1 && std::strcmp(argv[1], "--peer") == 0)
        return Peer(started);
    self = argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
