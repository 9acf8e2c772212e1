// Throughput of the tween pool against a general tweening library and a hand-written loop, and the heap
// traffic of starting and finishing tweens once the pool is warm.
#include <benchmark/benchmark.h>

// The counting operator new below hands out malloc'd memory and its delete frees it; the compiler cannot
// see that the two are replaced as a pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <tweeny/tweeny.h>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/tween/Tweens.h"

namespace {

std::atomic<std::uint64_t> gAllocations{0};

constexpr float kFrame = 1.0f / 60.0f;  // seconds

// Every animation loops from 0 to 1 with out-quad easing; durations differ so that phases differ.
float DurationOf(int i) {
    return 0.5f + 0.1f * static_cast<float>(i % 7);
}  // seconds

benchmark::Counter NsPerTween(int n) {
    return benchmark::Counter(static_cast<double>(n) * 1e-9,
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    wp::Tweens tweens;
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i)
        tweens.Value(values[i], 0, 1, DurationOf(i)).SetLoops(-1);
    for (auto _ : state) {
        tweens.Advance(kFrame);
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = NsPerTween(n);
}

void BM_Tweeny(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    constexpr std::uint32_t kStep = 16667;  // microseconds: the library counts time in whole units
    std::vector<float> values(n);
    std::vector<tweeny::tween<float>> all;
    all.reserve(n);
    for (int i = 0; i < n; ++i)
        all.push_back(tweeny::from(0.0f)
                          .to(1.0f)
                          .during(static_cast<std::uint32_t>(DurationOf(i) * 1e6f))
                          .via(tweeny::easing::quadraticOut));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            tweeny::tween<float>& t = all[i];
            values[i] = t.step(kStep);
            if (t.progress() >= 1.0f)
                t.seek(0);  // loop
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = NsPerTween(n);
}

void BM_PlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    struct Anim {
        double start;    // seconds
        float duration;  // seconds
        float from, to;
        float* target;
    };
    std::vector<float> values(n);
    std::vector<Anim> anims(n);
    for (int i = 0; i < n; ++i)
        anims[i] = {0, DurationOf(i), 0, 1, &values[i]};
    double now = 0;
    for (auto _ : state) {
        now += kFrame;
        for (const Anim& a : anims) {
            double local = now - a.start;
            double play = std::floor(local / a.duration);
            float u = static_cast<float>((local - play * a.duration) / a.duration);
            *a.target = a.from + (a.to - a.from) * (u * (2 - u));
        }
        benchmark::DoNotOptimize(values.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_tween"] = NsPerTween(n);
}

// Starts a batch of short tweens with completion callbacks and finishes them in one frame.
void BM_TweenCreate(benchmark::State& state) {
    constexpr int kBatch = 1000;
    wp::Tweens tweens;
    std::vector<float> values(kBatch);
    int completed = 0;
    auto batch = [&] {
        for (int i = 0; i < kBatch; ++i) {
            float* v = &values[i];
            int* done = &completed;
            tweens.Value(values[i], 0, 1, 0.01f).SetEase(wp::Ease::OutBack).OnComplete([v, done] {
                *v = 0;
                ++*done;
            });
        }
        tweens.Advance(kFrame);
    };
    batch();  // warm the pool
    const std::uint64_t before = gAllocations.load();
    for (auto _ : state)
        batch();
    const std::uint64_t allocations = gAllocations.load() - before;
    state.counters["allocs_per_tween"] =
        static_cast<double>(allocations) / (static_cast<double>(state.iterations()) * kBatch);
    state.counters["ns_per_tween"] = NsPerTween(kBatch);
    benchmark::DoNotOptimize(completed);
}

}  // namespace

// Counts every heap allocation of the program, to show that a warm pool makes none per tween.
void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

BENCHMARK(BM_Tweens)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_Tweeny)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_PlainLoop)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_TweenCreate);
BENCHMARK_MAIN();
