// Frame cost of the scheduler: many repeating calls coming due, and many waiting calls that are not.
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"

namespace {

struct Holder : engine::Component {
    int runs = 0;
};

constexpr float FRAME = 1.0f / 60.0f;

// Each component repeats every 0.05 s, so about a third of the calls run in any frame.
void BM_SchedulerRepeatingCalls(benchmark::State& state) {
    engine::Scene scene;
    scene.Load();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& h = scene.CreateGameObject("holder").AddComponent<Holder>();
        h.InvokeRepeating("tick", 0.0f, 0.05f, [&h] { ++h.runs; });
    }
    scene.Frame(FRAME);
    for (auto _ : state) scene.Frame(FRAME);
    state.counters["calls"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_SchedulerRepeatingCalls)->Arg(1000);

// Calls and routines far in the future: the cost of checking what is due.
void BM_SchedulerWaitingCalls(benchmark::State& state) {
    engine::Scene scene;
    scene.Load();
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto& h = scene.CreateGameObject("holder").AddComponent<Holder>();
        h.Invoke("later", 1e6f, [&h] { ++h.runs; });
        h.StartRoutine(1e6f, [&h] { ++h.runs; });
    }
    scene.Frame(FRAME);
    for (auto _ : state) scene.Frame(FRAME);
    state.counters["calls"] = static_cast<double>(2 * state.range(0));
}
BENCHMARK(BM_SchedulerWaitingCalls)->Arg(1000);

}  // namespace
