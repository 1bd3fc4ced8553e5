// Headless frame cost of the busiest stage with every facility built and the tractor and the
// minecart at work: the tractor sweeping, mowing and laying out, the cart shuttling packages to the
// mill. Against the budget of 0.1 ms a frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/items/factory_distribution.h"
#include "support/factory_scene_harness.h"

namespace {

void BM_FactorySceneHelpersFrame(benchmark::State& state) {
    const bool helpers = state.range(0) != 0;
    testing_support::FactorySceneHarness factory;
    const auto built = nlohmann::json{{"isActive", true}};
    const auto bought = nlohmann::json{{"isActive", helpers}};
    // The last stage: four wheat gardens, every topping garden, four factories.
    engine::PlayerPrefs::SetString(
        "PermanentStore", nlohmann::json{{"stageIndex", 6},
                                         {"stageIsInitialized", true},
                                         {"mill", built},
                                         {"tractor", bought},
                                         {"minecart", bought},
                                         {"pizzasFactories", nlohmann::json::array({built, built, built, built})}}
                              .dump());
    factory.Load();
    GameObjects::BaseFactory* mill = factory.GetGame().MillFactory();
    // Into steady work: the first sweep done, the cart on its rounds. Flour is taken off the mill's
    // places, as a worker would, so the mill keeps taking wheat.
    const auto takeFlour = [mill] {
        if (GameObjects::FactoryDistribution* item = mill->FindLastDistributionIfExists()) {
            mill->ReleaseDistribution(*item);
            item->scene().Destroy(item->gameObject());
        }
    };
    for (int i = 0; i < 60 * 60; ++i) {
        takeFlour();
        factory.AdvanceFrames(1);
    }
    for (auto _ : state) {
        takeFlour();
        factory.AdvanceFrames(1);
    }
    state.counters["millReceived"] = static_cast<double>(mill->State()->stock.sources + mill->State()->stock.processing);
}
BENCHMARK(BM_FactorySceneHelpersFrame)->Arg(0)->Arg(1)->ArgNames({"helpers"})->Unit(benchmark::kMicrosecond);

}  // namespace
