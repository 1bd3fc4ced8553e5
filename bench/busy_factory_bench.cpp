// The busiest stage's frame, headless against the 0.1 ms budget and drawn offscreen against the
// empty field: every factory working, full piles, a full backpack, customers queueing.
#include <benchmark/benchmark.h>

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

}  // namespace
