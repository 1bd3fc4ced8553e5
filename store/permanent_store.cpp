#include "store/permanent_store.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <stdexcept>
#include <type_traits>

#include <fmt/format.h>

#include "engine/platform/log.h"
#include "engine/platform/quote_for_message.h"
#include "engine/prefs/durable_file.h"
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
    player.soldFlour = 0;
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

namespace {

// What reading one saved document gave.
struct ReadSave {
    std::unique_ptr<PermanentStore> store;  // null: no document, or none that reads as an object
    SaveDocument::ReadFaults faults;        // members that could not be read (they keep their defaults)
    std::string fault;                      // why there is no store although there was a document
};

ReadSave ReadDocument(const std::string& text) {
    ReadSave read;
    if (text.empty()) return read;
    try {
        const nlohmann::json document = PermanentStore::ParseDocument(text);
        if (!document.is_object()) throw std::runtime_error("save document: not an object");
        read.store = std::make_unique<PermanentStore>();
        SaveDocument::ReadFields(
            document, *read.store,
            SaveDocument::ReadContext{.limits = PermanentStore::SavedListLimits(), .faults = &read.faults});
    } catch (const std::exception& error) {
        read.store = nullptr;
        read.fault = error.what();
    }
    return read;
}

// The faults as one line: the first few members by name and how many more.
std::string FaultList(const SaveDocument::ReadFaults& faults) {
    constexpr size_t SHOWN = 5;
    std::string list;
    for (size_t i = 0; i < faults.members.size() && i < SHOWN; ++i) {
        if (i != 0) list += "; ";
        list += engine::QuoteForMessage(faults.members[i], engine::QUOTE_MAX_PATH_CHARACTERS);
    }
    if (faults.members.size() > SHOWN) list += fmt::format("; and {} more", faults.members.size() - SHOWN);
    return list;
}

}  // namespace

void PermanentStore::KeepUnreadDocument(const std::string& text) {
    // Written once to a file of its own and never again: kept under a key of the preference file it
    // would be written again with every save, each second, for good.
    const std::filesystem::path prefs = engine::PlayerPrefs::FilePath();
    if (prefs.empty()) return;  // no data folder: nothing is saved, so nothing can be lost
    const engine::DurableFile::KeptAside kept =
        engine::DurableFile::WriteAside(prefs.parent_path() / UNREAD_FILE_NAME, text);
    if (kept.failure) {
        engine::log::Warning("store: the progress that cannot be read could not be kept aside either: {}",
                             *kept.failure);
    } else {
        engine::log::Warning("store: the progress that cannot be read is kept as {}",
                             engine::QuoteForMessage(kept.path.string(), engine::QUOTE_MAX_PATH_CHARACTERS));
    }
}

void PermanentStore::MoveOutOldUnreadKey() {
    // Earlier versions kept an unreadable document under its own key of the preference file.
    if (!engine::PlayerPrefs::HasKey(UNREAD_PLAYER_PREFS_KEY) || engine::PlayerPrefs::FilePath().empty()) return;
    const std::string text = engine::PlayerPrefs::HasString(UNREAD_PLAYER_PREFS_KEY)
                                 ? engine::PlayerPrefs::GetString(UNREAD_PLAYER_PREFS_KEY)
                                 : engine::PlayerPrefs::GetJson(UNREAD_PLAYER_PREFS_KEY);
    const engine::DurableFile::KeptAside kept =
        engine::DurableFile::WriteAside(engine::PlayerPrefs::FilePath().parent_path() / UNREAD_FILE_NAME, text);
    // Dropped from the file only once it is safe in its own.
    if (!kept.failure) engine::PlayerPrefs::DeleteKey(UNREAD_PLAYER_PREFS_KEY);
}

std::unique_ptr<PermanentStore> PermanentStore::ReadSaved() {
    MoveOutOldUnreadKey();
    // The document under the key: a string of JSON. Another kind of value there is as unreadable.
    const bool present = engine::PlayerPrefs::HasKey(PlayerPrefsKey);
    const std::string text = !present                                     ? std::string()
                             : engine::PlayerPrefs::HasString(PlayerPrefsKey) ? engine::PlayerPrefs::GetString(PlayerPrefsKey)
                                                                          : engine::PlayerPrefs::GetJson(PlayerPrefsKey);
    ReadSave main = ReadDocument(engine::PlayerPrefs::HasString(PlayerPrefsKey) ? text : std::string());
    if (present && !engine::PlayerPrefs::HasString(PlayerPrefsKey)) main.fault = "not a document string";
    if (main.store && main.faults.members.empty()) return std::move(main.store);

    // Missing, empty, unreadable, or with members that do not read: the backup's document may be whole.
    ReadSave backup = ReadDocument(engine::PlayerPrefs::GetBackupString(PlayerPrefsKey, ""));
    const bool backupWhole = backup.store && backup.faults.members.empty();
    if (!present && !backup.store) return nullptr;  // a first start: nothing was ever saved here

    // The next save replaces the document: what could not be read is set aside first, and the
    // backup must not be pushed out by the broken file, since it may be the progress to go on from.
    if (!text.empty()) KeepUnreadDocument(text);
    engine::PlayerPrefs::KeepBackupOnNextSave();
    // Why, quoted: a parser's reason can hold bytes of the document.
    const std::string what = !present || text.empty() ? std::string("is missing")
                             : main.store             ? std::string("has members that cannot be read")
                                                      : "cannot be read (" +
                                                            engine::QuoteForMessage(main.fault, engine::QUOTE_MAX_PATH_CHARACTERS) +
                                                            ")";
    if (backupWhole) {
        engine::log::Warning("store: the saved progress {}; going on from its backup", what);
        return std::move(backup.store);
    }
    if (main.store) {
        // No whole backup: every member that reads is kept, the others start from their defaults.
        engine::log::Warning("store: the saved progress has members that cannot be read; they start from their "
                             "defaults: {}",
                             FaultList(main.faults));
        return std::move(main.store);
    }
    if (backup.store) {
        engine::log::Warning("store: the saved progress {}; going on from its backup, whose members that cannot be "
                             "read start from their defaults: {}",
                             what, FaultList(backup.faults));
        return std::move(backup.store);
    }
    // Both broken: the player starts over rather than being stuck.
    engine::log::Warning("store: the saved progress {} and has no backup that reads; starting afresh", what);
    return nullptr;
}

void PermanentStore::LoadFromPlayerPrefs() {
    Initialize();
    std::unique_ptr<PermanentStore> loaded = ReadSaved();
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
    // Written straight to text in a buffer kept from save to save; the preference store takes it
    // in only when it differs from what it holds.
    _saveText.clear();
    _saveText += '{';
    bool first = true;
    Fields(*this, [this, &first](const char* member, const auto& field, auto...) {
        SaveDocument::AppendMemberName(_saveText, first, member);
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<CreatedPizza>>) {
            // Most of the document's numbers, and most of its cost, are the decorated pizzas' pieces,
            // which change once a stage: their text is made again only when they have changed.
            if (_savedPizzasText.empty() || field != _savedPizzas) {
                _savedPizzasText.clear();
                SaveDocument::AppendValue(_savedPizzasText, field);
                _savedPizzas = field;
            }
            _saveText += _savedPizzasText;
        } else {
            SaveDocument::AppendValue(_saveText, field);
        }
    });
    _saveText += '}';
    engine::PlayerPrefs::SetString(PlayerPrefsKey, _saveText);
}

void PermanentStore::Clear() {
    PlayerPrefsRepository::Delete(PlayerPrefsKey);
    Initialize();
    // The defaults go in at once: a missing document is read as lost, and its backup brought back.
    Save();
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
    SaveDocument::ReadFields(json, value, SaveDocument::ReadContext{PermanentStore::SavedListLimits()});
}

}  // namespace Store
