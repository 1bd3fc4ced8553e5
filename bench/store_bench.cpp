// Loading the saved store at start and writing it every second, for a save of a mid-game store and for
// one whose worker list was blown up to 100,000 entries (a hand-edited or damaged save); and the
// save's cost against its size.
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

// The save the game makes every second, of the store as it stands; clears it afterwards.
void SaveEachIteration(benchmark::State& state, PermanentStore& store) {
    for (auto _ : state) {
        store.Save();
        benchmark::ClobberMemory();
    }
    state.counters["savedBytes"] =
        static_cast<double>(engine::PlayerPrefs::GetString(PermanentStore::PlayerPrefsKey).size());
    store.Clear();
}

// The save after loading the same documents.
void BM_StoreSaveAfterLoad(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    UseScene();
    PermanentStore& store = PermanentStore::Instance();
    engine::PlayerPrefs::SetString(PermanentStore::PlayerPrefsKey, SavedDocument(static_cast<int>(state.range(0))));
    store.LoadFromPlayerPrefs();
    SaveEachIteration(state, store);
}
BENCHMARK(BM_StoreSaveAfterLoad)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same save with `range(0)` pieces on every slot of every decorated pizza: at 12 and 120 a slot
// (the worker list cannot grow a save: loading cuts it to the game's own count), for the 10x ratio.
void BM_StoreSaveOfPieces(benchmark::State& state) {
    engine::PlayerPrefs::Close();
    UseScene();
    PermanentStore& store = PermanentStore::Instance();
    store.Clear();
    store.stageIndex = 3;
    for (auto& pizza : store.createdPizzaList) {
        for (auto* slot : {&pizza.topping1, &pizza.topping2, &pizza.topping3}) {
            for (int64_t i = 0; i < state.range(0); ++i) {
                const float f = static_cast<float>(i);
                slot->push_back({0.01f * f, 0.0f, -0.005f * f, 0.0f, 3.0f * f, 0.0f});
            }
        }
    }
    SaveEachIteration(state, store);
}
BENCHMARK(BM_StoreSaveOfPieces)->Arg(12)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace
