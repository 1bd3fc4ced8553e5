// The worker on the field's navigation mesh: the mesh built from this scene's markers (a start-up
// cost) and a frame of stage 4 while the worker is at work carrying the mill's flour to three
// factories. The busiest stage, worker included, is in busy_factory_bench.cpp.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/prefs/player_prefs.h"
#include "game_objects/helpers/worker_controller.h"
#include "support/factory_scene_harness.h"

namespace {

GameObjects::WorkerController* WorkerOf(testing_support::FactorySceneHarness& factory) {
    engine::GameObject* controller = factory.GetGame().WorkerController();
    return controller ? controller->GetComponent<GameObjects::WorkerController>() : nullptr;
}

void BM_FactorySceneNavMeshBuild(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    auto* nav = factory.GetScene().GetSystem<engine::NavMeshSystem>();
    if (!nav || !nav->EnsureBuilt()) {
        state.SkipWithError("the scene's mesh did not build");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(nav->Build());
    state.counters["polygons"] = nav->PolygonCount();
}
BENCHMARK(BM_FactorySceneNavMeshBuild)->Unit(benchmark::kMillisecond);

// One minute of game time from the start of stage 4 with the mill's pile and places full: the
// worker fetches and delivers all the way through.
void BM_WorkerAtWorkHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    const auto built = [](nlohmann::json stock) { return nlohmann::json{{"isActive", true}, {"stock", stock}}; };
    engine::PlayerPrefs::SetString(
        "PermanentStore",
        nlohmann::json{{"stageIndex", 3},
                       {"stageIsInitialized", true},
                       {"mill", built({{"sources", 12}, {"distributions", 8}})},
                       {"pizzasFactories", nlohmann::json::array({built({}), built({}), built({}), built({})})},
                       {"workers", nlohmann::json::array({{{"isActive", true}}})}}
            .dump());
    factory.Load();
    factory.AdvanceFrames(2);
    GameObjects::WorkerController* worker = WorkerOf(factory);
    if (!worker || !worker->IsShown()) {
        state.SkipWithError("no worker");
        return;
    }
    int64_t walking = 0;
    int64_t carrying = 0;
    for (auto _ : state) {
        factory.AdvanceFrames(1);
        walking += worker->workerAgent->velocity().SqrMagnitude() > 0.01f ? 1 : 0;
        carrying += worker->CarryingCount();
    }
    state.counters["walking"] = benchmark::Counter(static_cast<double>(walking), benchmark::Counter::kAvgIterations);
    state.counters["carrying"] = benchmark::Counter(static_cast<double>(carrying), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorkerAtWorkHeadlessFrame)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

// The last stage with all three helpers bought and nothing else done: the tractor mows, the cart
// brings packages to the mill, the worker brings the flour to the factories; one minute of game
// time after the first ten seconds.
void BM_AllHelpersAtWorkHeadlessFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    const auto built = nlohmann::json{{"isActive", true}};
    engine::PlayerPrefs::SetString(
        "PermanentStore", nlohmann::json{{"stageIndex", 6},
                                         {"stageIsInitialized", true},
                                         {"mill", built},
                                         {"tractor", built},
                                         {"minecart", built},
                                         {"workers", nlohmann::json::array({built})},
                                         {"pizzasFactories", nlohmann::json::array({built, built, built, built})}}
                              .dump());
    factory.Load();
    factory.AdvanceSeconds(10.0);
    GameObjects::WorkerController* worker = WorkerOf(factory);
    if (!worker || !worker->IsShown()) {
        state.SkipWithError("no worker");
        return;
    }
    int64_t walking = 0;
    for (auto _ : state) {
        factory.AdvanceFrames(1);
        walking += worker->workerAgent->velocity().SqrMagnitude() > 0.01f ? 1 : 0;
    }
    state.counters["workerWalking"] =
        benchmark::Counter(static_cast<double>(walking), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AllHelpersAtWorkHeadlessFrame)->Iterations(60 * 60)->Unit(benchmark::kMicrosecond);

}  // namespace
