// Headless frame cost of the factory scene while the mill and the stage's pizza factories work
// without pause: what the minecart and the worker would do is done here, wheat, flour and toppings
// topped up through the controllers and finished items taken off the places.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/prefs/player_prefs.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/items/factory_distribution.h"
#include "support/factory_scene_harness.h"

namespace {

// Hands the facility one item of each kind it has room for, and takes one finished item away.
void KeepBusy(GameObjects::BaseFactory& facility, const std::vector<ItemType>& kinds) {
    auto* controller = facility.gameObject().GetComponent<GameObjects::FactoryController>();
    for (ItemType kind : kinds) {
        if (controller->CanAddSource(kind)) controller->AddSource(nullptr, false, kind);
    }
    if (GameObjects::FactoryDistribution* item = facility.FindLastDistributionIfExists()) {
        facility.ReleaseDistribution(*item);
        item->scene().Destroy(item->gameObject());
    }
}

void BM_FactorySceneProducingFrame(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    const auto built = nlohmann::json{{"isActive", true}};
    // The third stage: two factories, one of them with two topping slots.
    engine::PlayerPrefs::SetString(
        "PermanentStore", nlohmann::json{{"stageIndex", 2},
                                         {"stageIsInitialized", true},
                                         {"mill", built},
                                         {"pizzasFactories", nlohmann::json::array({built, built, built, built})}}
                              .dump());
    factory.Load();
    Game& game = factory.GetGame();
    GameObjects::BaseFactory* mill = game.MillFactory();
    std::vector<std::pair<GameObjects::BaseFactory*, std::vector<ItemType>>> busy{{mill, {ItemType::Wheat}}};
    for (const auto& pizzas : game.PizzasFactories()) {
        if (!pizzas || !pizzas->UsedInStage) continue;
        std::vector<ItemType> kinds{ItemType::Flour};
        for (ItemType topping : pizzas->ToppingTypeList) {
            if (topping != ItemType::Topping0) kinds.push_back(topping);
        }
        busy.emplace_back(pizzas.Get(), std::move(kinds));
    }
    int64_t made = 0;
    for (auto _ : state) {
        for (auto& [facility, kinds] : busy) KeepBusy(*facility, kinds);
        factory.AdvanceFrames(1);
    }
    for (auto& entry : busy) made += entry.first->State()->stock.processing;
    state.counters["inProcessing"] = static_cast<double>(made);
    state.counters["facilities"] = static_cast<double>(busy.size());
}
BENCHMARK(BM_FactorySceneProducingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
