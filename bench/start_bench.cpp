// The factory scene's start from a save of real progress in the third stage, and from the same save
// with every count crafted to the top of its range: the save's numbers must not cost the start
// anything (they are brought inside what each facility holds before a model is built).
#include <benchmark/benchmark.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "support/factory_scene_harness.h"

namespace {

nlohmann::json SaveOfTheThirdStage(int count) {
    const auto facility = [count](bool active) {
        return nlohmann::json{{"isActive", active},
                              {"stock",
                               {{"sources", count}, {"doughs", count}, {"topping1", count}, {"topping2", count},
                                {"processing", count}, {"distributions", count}}}};
    };
    return {{"stageIndex", 2},
            {"stageIsInitialized", true},
            {"mill", facility(true)},
            {"pizzasFactories", {facility(true), facility(true), facility(false), facility(false)}},
            {"tractor", facility(true)},
            {"workers", {facility(true)}}};
}

// Arg 0: an honest save (two of everything); 1: every count 2147483647.
void BM_FactorySceneStartFromSave(benchmark::State& state) {
    const std::string save = SaveOfTheThirdStage(state.range(0) ? INT_MAX : 2).dump();
    for (auto _ : state) {
        testing_support::FactorySceneHarness factory;
        engine::PlayerPrefs::SetString("PermanentStore", save);
        factory.Load();
        benchmark::DoNotOptimize(factory.GetGame().StageIndex());
    }
}
BENCHMARK(BM_FactorySceneStartFromSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
