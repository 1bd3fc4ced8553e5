// The baker's backpack: a walking frame with a full stack on its back, and the cost of filling the
// stack to the grade's limit and emptying it again.
#include <benchmark/benchmark.h>

#include "factory_runs.h"
#include "game_objects/player/player.h"
#include "store/permanent_store.h"
#include "support/factory_scene_harness.h"

namespace {

GameObjects::Player& PlayerOf(testing_support::FactorySceneHarness& factory) {
    return *factory.GetPlayer().GetComponent<GameObjects::Player>();
}

void BM_FactorySceneFrameWithFullBackpack(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    bench_support::CloseStartPanel(factory);
    GameObjects::Player& player = PlayerOf(factory);
    const int limit = Store::PermanentStore::Instance().player.maxTotalStock;
    if (!player.AddFlour(limit)) state.SkipWithError("the stack did not fill");
    bench_support::WalkInCircles(state, factory);
    state.counters["carried"] = static_cast<double>(player.CarriedTotal());
}
BENCHMARK(BM_FactorySceneFrameWithFullBackpack)->Unit(benchmark::kMicrosecond);

// Fills with pizzas one at a time, as pick-ups do, then gives them away one at a time from the top.
void BM_BackpackFillAndEmpty(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.Load();
    GameObjects::Player& player = PlayerOf(factory);
    const int limit = Store::PermanentStore::Instance().player.maxTotalStock;
    for (auto _ : state) {
        for (int i = 0; i < limit; ++i) benchmark::DoNotOptimize(player.AddPizzas(1, nullptr, i % 3));
        for (int i = limit - 1; i >= 0; --i) {
            const auto given = player.AddPizzas(-1, nullptr, i % 3);
            state.PauseTiming();
            // A taker keeps the model; here nobody does, and destroys happen at the end of a frame.
            if (given) {
                for (const auto& model : *given) {
                    if (model) factory.GetScene().Destroy(*model.Get());
                }
            }
            state.ResumeTiming();
        }
        state.PauseTiming();
        factory.AdvanceFrames(1);
        state.ResumeTiming();
    }
    if (player.CarriedTotal() != 0) state.SkipWithError("the stack did not empty");
}
BENCHMARK(BM_BackpackFillAndEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace
