#include "store/permanent_store.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>

#include "engine/platform/log.h"
#include "engine/prefs/player_prefs.h"
#include "store/player_prefs_repository.h"
#include "store/save_document.h"

namespace Store {

namespace {

template <class T>
void GrowTo(std::vector<T>& list, int32_t count) {
    while (static_cast<int64_t>(list.size()) < count) list.push_back(T{});
}

// Replaces the contents of `list` without giving up its storage, so records that scene objects
// refer to do not move while the list does not outgrow its capacity.
template <class T>
void ReplaceInPlace(std::vector<T>& list, std::vector<T>&& from) {
    list.clear();
    list.insert(list.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
}

}  // namespace

PermanentStore& PermanentStore::Instance() {
    static PermanentStore store;
    return store;
}

void PermanentStore::SetPizzasFactoriesCount(int32_t count) {
    _pizzasFactoriesCount = std::max(count, 0);
}
void PermanentStore::SetPizzasTypesCount(int32_t count) {
    _pizzasTypesCount = std::max(count, 0);
}
void PermanentStore::SetToppingTypesCount(int32_t count) {
    _toppingTypesCount = std::max(count, 0);
}
void PermanentStore::SetStageCount(int32_t count) {
    _stageCount = std::max(count, 0);
}

ListLimits PermanentStore::SavedListLimits() {
    return ListLimits{.pizzaKinds = _pizzasTypesCount,
                      .toppingKinds = _toppingTypesCount,
                      .pizzasFactories = _pizzasFactoriesCount,
                      .workers = MAX_WORKER_COUNT,
                      .stages = _stageCount};
}

nlohmann::json PermanentStore::ParseDocument(const std::string& text) {
    return SaveDocument::Parse(text, static_cast<size_t>(SavedListLimits().Longest()));
}

void PermanentStore::FillLackedElements() {
    // Lists are only created or extended here, never shortened or reordered; a save's lists were
    // already cut to the scene's lengths when it was read.
    GrowTo(player.stock.pizzas, _pizzasTypesCount);
    GrowTo(player.stock.topping, _toppingTypesCount);
    GrowTo(player.soldPizzas, _pizzasTypesCount);
    GrowTo(pizzasFactories, _pizzasFactoriesCount);
    GrowTo(workers, MAX_WORKER_COUNT);
    GrowTo(createdPizzaList, _stageCount);
}

void PermanentStore::ResetPlayerStock() {
    player.stock = PlayerStock{};
    FillLackedElements();
}

void PermanentStore::ResetPlayerSoldPizzas() {
    player.soldPizzas.clear();
    FillLackedElements();
}

void PermanentStore::ResetPizzasFactories() {
    pizzasFactories.clear();
    FillLackedElements();
}

void PermanentStore::ResetWorkers() {
    workers.clear();
    FillLackedElements();
}

void PermanentStore::Initialize() {
    stageIndex = 0;
    player = PlayerState{};
    ResetPlayerStock();
    ResetPlayerSoldPizzas();
    mill = MillState{};
    ResetPizzasFactories();
    tractor = TractorState{};
    minecart = MinecartState{};
    ResetWorkers();
    factoryShop = FactoryShopState{};
    createdPizzaList.clear();
    InitializeStage();
}

void PermanentStore::InitializeStage() {
    stageIsInitialized = true;
    FillLackedElements();
    ResetPlayerStock();
    ResetPlayerSoldPizzas();

    // The mill stays built and keeps its maximum grade.
    mill.grade = 0;
    mill.contributions.clear();
    mill.stock = Stock{};

    for (PizzasFactoryState& factory : pizzasFactories) {
        factory.grade = 0;
        factory.contributions.clear();
        factory.stock = Stock{};
        factory.isActive = false;
    }
    // The helpers are bought again in every stage; their grades and contributions are left alone.
    const auto sendAway = [](BaseFactoryState& helper) {
        helper.isActive = false;
        helper.stock = Stock{};
    };
    sendAway(tractor);
    sendAway(minecart);
    for (WorkerState& worker : workers) sendAway(worker);
    factoryShop.contributions.clear();
    factoryShop.grade = 0;
}

std::unique_ptr<PermanentStore> PermanentStore::LoadUnreadableSave() {
    // The next save replaces the document, so it is kept aside under its own key first (a value of
    // another kind as its JSON text): whatever was in it can still be recovered by hand. Nor may that
    // save push the file's backup out with the broken file, since the backup is the progress to go on from.
    const std::string unread = engine::PlayerPrefs::HasString(PlayerPrefsKey)
                                   ? engine::PlayerPrefs::GetString(PlayerPrefsKey)
                                   : engine::PlayerPrefs::GetJson(PlayerPrefsKey);
    engine::PlayerPrefs::SetString(UNREAD_PLAYER_PREFS_KEY, unread);
    engine::PlayerPrefs::KeepBackupOnNextSave();
    try {
        std::unique_ptr<PermanentStore> backup = PlayerPrefsRepository::LoadBackup<PermanentStore>(PlayerPrefsKey);
        if (backup) engine::log::Warning("store: the saved progress cannot be read; going on from its backup");
        return backup;
    } catch (const std::exception&) {
        // Both broken: the player starts over rather than being stuck.
        return nullptr;
    }
}

void PermanentStore::LoadFromPlayerPrefs() {
    Initialize();
    std::unique_ptr<PermanentStore> loaded;
    try {
        loaded = PlayerPrefsRepository::Load<PermanentStore>(PlayerPrefsKey);
    } catch (const std::exception&) {
        loaded = LoadUnreadableSave();
    }
    if (!loaded) return;

    // Master data may have been shortened since the save, and the index must name a stage.
    const int32_t lastStage = std::max(_stageCount - 1, 0);
    stageIndex = std::clamp(loaded->stageIndex, 0, lastStage);
    stageIsInitialized = loaded->stageIsInitialized;
    player = std::move(loaded->player);
    mill = std::move(loaded->mill);
    ReplaceInPlace(pizzasFactories, std::move(loaded->pizzasFactories));
    tractor = std::move(loaded->tractor);
    minecart = std::move(loaded->minecart);
    ReplaceInPlace(workers, std::move(loaded->workers));
    factoryShop = std::move(loaded->factoryShop);
    ReplaceInPlace(createdPizzaList, std::move(loaded->createdPizzaList));
    FillLackedElements();
}

void PermanentStore::Save() {
    PlayerPrefsRepository::Save(PlayerPrefsKey, *this);
}

void PermanentStore::Clear() {
    PlayerPrefsRepository::Delete(PlayerPrefsKey);
    Initialize();
}

nlohmann::ordered_json PermanentStore::ToJson() const {
    nlohmann::ordered_json document;
    to_json(document, *this);
    return document;
}

void to_json(nlohmann::ordered_json& json, const PermanentStore& value) {
    json = SaveDocument::Write(value);
}

void from_json(const nlohmann::json& json, PermanentStore& value) {
    if (!json.is_object()) throw std::runtime_error("save document: expected an object");
    SaveDocument::ReadFields(json, value, PermanentStore::SavedListLimits());
}

}  // namespace Store
