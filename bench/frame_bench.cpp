// Frames and scene loads of the "Game" scene on the headless back end.
// The counting operator new below hands out malloc'd memory and its delete frees it; the compiler cannot
// see that the pair matches.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "game/flow/Parameters.h"
#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "game/scenes/GameBoot.h"
#include "game/scenes/GameScene.h"
#include "platform/TempFolder.h"
#include "platform/headless/HeadlessHost.h"

namespace {

// Heap allocations made by this program, counted by the replaced operator new below.
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace wp;

// A game booted in a fresh temporary folder, saved at catalogue level 99 (20 cards).
struct BenchGame {
    BenchGame() : host({.dataDirectory = dir.path()}) {
        if (!dir.made()) std::abort();
        if (GameBoot::Boot(host.engine(), {}, services).has_value()) std::abort();
        SaveDataManager::Load(host.engine());
        SaveDataManager::saveData->achievedLevel = 99;
        SaveDataManager::Save(host.engine());
    }
    void Load() {
        host.engine().LoadSceneNow(GameScene::kName);
        host.Step(0);
    }

    TempFolder dir{"wardrobe-pairs-bench"};
    headless::HeadlessHost host;
    LocalServices services;
};

void BM_GameFrame_Memorizing20(benchmark::State& state) {
    BenchGame game;
    game.Load();
    const Parameters& p = Parameters::Entity();
    // Into the middle of the memorizing flip: every card's three tweens are running.
    game.host.Advance(p.cardMemoryDelayTime + p.cardFlipTime * 0.25);
    if (!Status::isMemorizing) state.SkipWithError("not memorizing");
    for (int i = 0; i < 100; ++i) game.host.Step(1e-9);  // warm the pools
    long before = allocations.load();
    long frames = 0;
    for (auto _ : state) {
        // A frame so short that the flip stays in flight for every iteration, with all of its work.
        game.host.Step(1e-9);
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_GameFrame_Memorizing20)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameSceneLoad(benchmark::State& state) {
    BenchGame game;
    game.Load();
    for (auto _ : state) game.Load();
}
BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
