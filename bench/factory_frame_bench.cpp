// Headless frame cost of the factory scene as the game runs it, against the budget of 0.1 ms.
#include <benchmark/benchmark.h>

#include "engine/render/render_system.h"
#include "factory_runs.h"
#include "scene/factory_scene.h"

namespace {

void BM_FactorySceneHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    bench_support::CloseStartPanel(factory);
    bench_support::WalkInCircles(state, factory);
    state.counters["objects"] = static_cast<double>(factory.GetScene().ObjectCount());
    state.counters["components"] = static_cast<double>(factory.GetScene().ComponentCount());
}
BENCHMARK(BM_FactorySceneHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same scene drawn offscreen at the window's size, with and without blob shadows (arg 1/0).
void BM_FactorySceneOffscreenFrame(benchmark::State& state) {
    bench_support::OffscreenFrames(state, [&state](engine::Scene& scene) {
        scene.SetBuilder(scene::BuildFactoryScene);
        scene.Load();
        scene.GetSystem<engine::RenderSystem>()->blobShadows = state.range(0) != 0;
    });
}
BENCHMARK(BM_FactorySceneOffscreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
