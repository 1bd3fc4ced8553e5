// The busiest stage's frame, headless against the 0.1 ms budget and drawn offscreen against the
// empty field: every factory working, full piles, a full backpack, customers queueing.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/run_state.h"
#include "engine/platform/host.h"
#include "engine/render/render_system.h"

#include "support/busy_factory.h"
#include "support/factory_scene_harness.h"

namespace {

void BM_BusyFactoryHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    int64_t processing = 0;
    int64_t customers = 0;
    for (auto _ : state) {
        busy.Frame();
        processing += busy.InProcessing();
        customers += busy.Customers();
    }
    state.counters["facilities"] = busy.Facilities();
    state.counters["inProcessing"] = benchmark::Counter(static_cast<double>(processing), benchmark::Counter::kAvgIterations);
    state.counters["customers"] = benchmark::Counter(static_cast<double>(customers), benchmark::Counter::kAvgIterations);
    state.counters["carried"] = busy.Carried();
    state.counters["objects"] = static_cast<double>(factory.GetScene().ObjectCount());
}
BENCHMARK(BM_BusyFactoryHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The state document of the busy stage as `--control` answers "state": a remote player asks for it
// after nearly every step, so it costs as much as several frames if it searches the whole scene.
void BM_BusyFactoryStateDocument(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    testing_support::BusyFactory busy(factory);
    busy.Frame();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = app::DumpRunState(factory.GetScene()).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["components"] = static_cast<double>(factory.GetScene().ComponentCount());
}
BENCHMARK(BM_BusyFactoryStateDocument)->Unit(benchmark::kMicrosecond);

// Drawn offscreen at 540 x 960: the busy stage (arg 1) against its empty field (arg 0: the same
// stage built and idle, nothing stocked, carried or queueing), the baker walking the same circle.
void BM_BusyFactoryOffscreenFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory{testing_support::FactorySceneHarness::Offscreen{}};
    if (!factory.Drawing()) {
        state.SkipWithError("no EGL offscreen context");
        return;
    }
    testing_support::BusyFactory busy(factory, state.range(0) != 0);
    auto* render = factory.GetScene().GetSystem<engine::RenderSystem>();
    for (auto _ : state) busy.Frame();
    state.counters["customers"] = busy.Customers();
    state.counters["meshes"] = static_cast<double>(render->LastFrame().meshes);
    state.counters["shadows"] = static_cast<double>(render->LastFrame().shadows);
}
BENCHMARK(BM_BusyFactoryOffscreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
