// The pizza shop with its queue busy: a frame of the factory with the baker at the counter and
// customers walking in, lining up, talking and leaving, kept busy by fresh sales.
#include <benchmark/benchmark.h>

#include "core/scene_names.h"
#include "game_objects/player/player.h"
#include "game_objects/shop/pizzas_shop_customers.h"
#include "support/factory_scene_harness.h"

namespace {

void BM_FactorySceneFrameWithBusyCustomerQueue(benchmark::State& state) {
    testing_support::FactorySceneHarness factory;
    factory.StartStage(0);
    auto& player = *factory.GetPlayer().GetComponent<GameObjects::Player>();
    auto& queue = *factory.GetScene().Find("Customers")->GetComponent<GameObjects::PizzasShopCustomers>();
    if (!factory.WalkTo(factory.GetScene().FindWithTag(Tags::PIZZAS_SHOP)->transform().Position())) {
        state.SkipWithError("the baker did not reach the counter");
    }
    const auto restock = [&] {
        // More sales before the queue runs dry, so every frame has customers on the move.
        if (queue.loopCount < static_cast<int>(queue.customers.size()) && player.CarriedTotal() == 0) {
            (void)player.AddPizzas(static_cast<int>(queue.customers.size()), nullptr, 0);
        }
    };
    for (int i = 0; i < 600; ++i) {
        restock();
        factory.AdvanceFrames(1);
    }
    int64_t present = 0;
    for (auto _ : state) {
        restock();
        factory.AdvanceFrames(1);
        present += queue.PresentCount();
    }
    state.counters["present"] = benchmark::Counter(static_cast<double>(present), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FactorySceneFrameWithBusyCustomerQueue)->Unit(benchmark::kMicrosecond);

}  // namespace
