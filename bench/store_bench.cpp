// Loading the saved store at start and writing it every second, for a save of a mid-game store and for
// one whose worker list was blown up to 100,000 entries (a hand-edited or damaged save).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "store/permanent_store.h"

namespace {

using Store::PermanentStore;

constexpr int STAGES = 6;
constexpr int FACTORIES = 3;
constexpr int PIZZA_KINDS = 10;
constexpr int TOPPING_KINDS = 9;

void UseScene() {
    PermanentStore::SetStageCount(STAGES);
    PermanentStore::SetPizzasFactoriesCount(FACTORIES);
    PermanentStore::SetPizzasTypesCount(PIZZA_KINDS);
    PermanentStore::SetToppingTypesCount(TOPPING_KINDS);
}

// A store some stages in: every decorated pizza has 12 pieces a slot; `extraWorkers` more workers than
// the game ever has.
std::string SavedDocument(int extraWorkers) {
    PermanentStore store;
    store.Clear();
    store.stageIndex = 3;
    store.mill.isActive = true;
    store.mill.contributions = {3, 4};
    for (auto& pizza : store.createdPizzaList) {
        for (auto* slot : {&pizza.topping1, &pizza.topping2, &pizza.topping3}) {
            for (int i = 0; i < 12; ++i) slot->push_back({0.1f * i, 0.0f, -0.05f * i, 0.0f, 30.0f * i, 0.0f});
        }
    }
    nlohmann::json document = nlohmann::json::parse(store.ToJson().dump());
    for (int i = 0; i < extraWorkers; ++i) document["workers"].push_back(document["workers"][0]);
    return document.dump();
}

void BM_StoreLoad(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    UseScene();
    const std::string saved = SavedDocument(static_cast<int>(state.range(0)));
    PermanentStore& store = PermanentStore::Instance();
    for (auto _ : state) {
        engine::PlayerPrefs::SetString(PermanentStore::PlayerPrefsKey, saved);
        store.LoadFromPlayerPrefs();
        benchmark::DoNotOptimize(store.workers.data());
    }
    state.counters["savedBytes"] = static_cast<double>(saved.size());
    state.counters["workers"] = static_cast<double>(store.workers.size());
    store.Clear();
}
BENCHMARK(BM_StoreLoad)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The save the game makes every second, after loading the same documents.
void BM_StoreSaveAfterLoad(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    UseScene();
    PermanentStore& store = PermanentStore::Instance();
    engine::PlayerPrefs::SetString(PermanentStore::PlayerPrefsKey, SavedDocument(static_cast<int>(state.range(0))));
    store.LoadFromPlayerPrefs();
    for (auto _ : state) {
        store.Save();
        benchmark::ClobberMemory();
    }
    state.counters["savedBytes"] =
        static_cast<double>(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey).size());
    store.Clear();
}
BENCHMARK(BM_StoreSaveAfterLoad)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
