// Frame cost of the engine's update loop: an empty scene against 10,000 updating components.
#include <benchmark/benchmark.h>

#include "engine/scene/scene.h"

namespace {

// Times Scene::Frame at a fixed 1/60 s step, once with nothing in the scene and once with 10,000
// objects that each carry one Spinner whose Update does a single addition, so the loop's own
// overhead dominates.
struct Spinner : engine::Component {
    float angle = 0.0f;
    void Update() override { angle += time().deltaTime; }
};

void BM_EngineEmptyFrame(benchmark::State& state) {
    engine::Scene scene;
    scene.Load();
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_EngineEmptyFrame);

void BM_FrameWithUpdatingComponents(benchmark::State& state) {
    engine::Scene scene;
    scene.Load();
    for (int64_t i = 0; i < state.range(0); ++i) scene.CreateGameObject("spinner").AddComponent<Spinner>();
    // Runs once untimed, so any extra cost of the new components' first frame stays out of the
    // figure.
    scene.Frame(1.0f / 60.0f);
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    state.counters["components"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_FrameWithUpdatingComponents)->Arg(10000);

}  // namespace
