// Throughput of the level report: attempts per second on one core for the perfect bot on catalogue levels,
// and the whole report (every level, a hundred attempts each) with a worker process per core.
#include <benchmark/benchmark.h>

#include <sstream>
#include <thread>

#include <unistd.h>

#include "game/flow/Status.h"
#include "game/progress/SaveDataManager.h"
#include "platform/TempFolder.h"
#include "tools/bots/Simulate.h"

namespace wp::bots {
namespace {

// Runs first: its workers must start from a process that has not played yet.
void BM_WholeReport(benchmark::State& state) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const TempFolder outFolder("wardrobe-pairs-sim-bench", TempFolder::Where::Memory);
    const std::filesystem::path& out = outFolder.path();
    for (auto _ : state) {
        Simulation::Options o;
        o.runs = 100;
        o.jobs = cores;
        o.out = out;
        std::ostringstream log, err;
        if (Simulation::Run(o, log, err) != 0)
            state.SkipWithError(err.str().c_str());
    }
    state.counters["jobs"] = cores;
    state.counters["attempts_per_s"] =
        benchmark::Counter(10000.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WholeReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_PerfectAttempts(benchmark::State& state) {
    const TempFolder folder("wardrobe-pairs-sim-bench-one", TempFolder::Where::Memory);
    const std::filesystem::path& dir = folder.path();
    long attempts = 0;
    {
        Simulation::Options o;
        Simulation sim(dir, o);
        if (sim.error())
            state.SkipWithError(sim.error()->c_str());
        int level = 1;
        for (auto _ : state) {
            // Ten attempts a level, walking the catalogue.
            attempts += static_cast<long>(sim.PlayLevel(level, 10).size());
            level = level % 100 + 1;
        }
        state.counters["frames_run_per_attempt"] = static_cast<double>(sim.clock().framesRun()) / attempts;
        state.counters["frames_skipped_per_attempt"] =
            static_cast<double>(sim.clock().framesSkipped()) / attempts;
    }
    state.counters["attempts_per_s"] =
        benchmark::Counter(static_cast<double>(attempts), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PerfectAttempts)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace wp::bots

BENCHMARK_MAIN();
