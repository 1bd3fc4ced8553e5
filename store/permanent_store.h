#pragma once
// The single store of all progress. Scene objects hold references to its records and change them in
// place; the whole graph is saved as one JSON document under "PermanentStore" in the preference store.
//
// Top-level records are members, so a reference to one stays valid for the life of the store. The
// records inside `pizzasFactories` and `workers` keep their addresses as long as the list is not made
// longer than it has ever been (the store resets and reloads lists in their existing storage).
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "store/contributable_state.h"
#include "store/created_pizza.h"
#include "store/list_length.h"
#include "store/player_state.h"

namespace Store {

class PermanentStore {
public:
    static constexpr const char* PlayerPrefsKey = "PermanentStore";
    // Where a save document that could not be read is kept, once, before a save replaces it: a file
    // <dataDir>/PermanentStore.unread-<n>, with the first free n.
    static constexpr const char* UNREAD_FILE_NAME = "PermanentStore.unread";
    // Where earlier versions kept it, as a key of the preference file; moved to its own file at load.
    static constexpr const char* UNREAD_PLAYER_PREFS_KEY = "PermanentStore.unread";
    static constexpr int32_t MAX_WORKER_COUNT = 1;

    // The game's store, made on first use with every field zero or empty.
    static PermanentStore& Instance();

    // Scene-dependent sizes of the lists; 0 until set. Negative counts are taken as 0.
    static void SetPizzasFactoriesCount(int32_t count);
    static void SetPizzasTypesCount(int32_t count);
    static void SetToppingTypesCount(int32_t count);
    // The stages of the master data: one decorated pizza each, and the saved stage index stays below it.
    static void SetStageCount(int32_t count);
    static int32_t PizzasFactoriesCount() { return _pizzasFactoriesCount; }
    static int32_t PizzasTypesCount() { return _pizzasTypesCount; }
    static int32_t ToppingTypesCount() { return _toppingTypesCount; }
    static int32_t StageCount() { return _stageCount; }
    // The lengths that the lists of a save are cut to when it is read: the counts above.
    static ListLimits SavedListLimits();
    // A save document's text parsed with no list longer than the store keeps, so that an overlong
    // list is never held in memory. @warning throws std::runtime_error when the text is not valid JSON.
    static nlohmann::json ParseDocument(const std::string& text);

    // Instance() is the game's store; other instances only hold a save document while it is read.
    PermanentStore() = default;
    PermanentStore(const PermanentStore&) = delete;
    PermanentStore& operator=(const PermanentStore&) = delete;

    // Defaults, then the saved document over them. With no document here or in the backup (a first
    // start) the defaults stay. A document that is missing, empty or unreadable, or has members of
    // the wrong kind, is kept aside (UNREAD_FILE_NAME) and the preference file's backup document is
    // read instead when it reads whole; else every member of the saved document that reads is
    // kept. Each such case is logged once. The saved stage index is kept inside the stages (SetStageCount).
    void LoadFromPlayerPrefs();
    // Sets the store up for a new stage: empty backpack, no sales, facilities reset (a built mill
    // and every maximum grade stay), helpers gone, shop at its first step.
    void InitializeStage();
    // A new empty backpack record, sized for the scene.
    void ResetPlayerStock();
    // Writes the document into the preference store; engine::PlayerPrefs::Save() puts it on disk.
    void Save();
    // Returns to the defaults and puts them in place of the saved value.
    void Clear();

    // The save document: members in field order, base-record fields first.
    nlohmann::ordered_json ToJson() const;

    int32_t stageIndex = 0;
    bool stageIsInitialized = false;
    PlayerState player;
    MillState mill;
    std::vector<PizzasFactoryState> pizzasFactories;
    TractorState tractor;
    MinecartState minecart;
    std::vector<WorkerState> workers;
    FactoryShopState factoryShop;
    std::vector<CreatedPizza> createdPizzaList;

    // The saved fields in save order; the save document is written and read through this list alone.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor&& visit) {
        visit("stageIndex", self.stageIndex);
        visit("stageIsInitialized", self.stageIsInitialized);
        visit("player", self.player);
        visit("mill", self.mill);
        visit("pizzasFactories", self.pizzasFactories, ListLength::PizzasFactories);
        visit("tractor", self.tractor);
        visit("minecart", self.minecart);
        visit("workers", self.workers, ListLength::Workers);
        visit("factoryShop", self.factoryShop);
        visit("createdPizzaList", self.createdPizzaList, ListLength::Stages);
    }

private:
    void Initialize();
    // The saved document to load, or the backup's when the saved one is not whole (see
    // LoadFromPlayerPrefs); null when neither reads.
    static std::unique_ptr<PermanentStore> ReadSaved();
    static void KeepUnreadDocument(const std::string& text);
    static void MoveOutOldUnreadKey();
    void ResetPlayerSoldPizzas();
    void ResetPizzasFactories();
    void ResetWorkers();
    void FillLackedElements();

    inline static int32_t _pizzasFactoriesCount = 0;
    inline static int32_t _pizzasTypesCount = 0;
    inline static int32_t _toppingTypesCount = 0;
    inline static int32_t _stageCount = 0;
    // The document of the last Save(), whose storage the next one reuses.
    std::string _saveText;
    // The decorated pizzas as the last Save() wrote them, and their text.
    std::vector<CreatedPizza> _savedPizzas;
    std::string _savedPizzasText;
};

void to_json(nlohmann::ordered_json& json, const PermanentStore& value);
// Lists longer than SavedListLimits() are cut to it.
// @warning throws std::runtime_error naming the member when a present member has the wrong type.
void from_json(const nlohmann::json& json, PermanentStore& value);

}  // namespace Store
