#include "game_objects/game/game.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "core/master_data.h"
#include "core/scene_names.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/contract/base_factory.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/saved_counts.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"

Game* Game::Find(const engine::Scene& scene) {
    engine::GameObject* object = scene.FindWithTag(Tags::GAME_CONTROLLER);
    return object ? object->GetComponent<Game>() : nullptr;
}

GameObjects::BaseFactory* Game::MillFactory() const {
    return mill ? mill->GetComponent<GameObjects::BaseFactory>() : nullptr;
}

GameObjects::BaseFactory* Game::PizzasFactoryAt(int index) const {
    if (index < 0 || index >= static_cast<int>(pizzaFactories.size()) || !pizzaFactories[index]) return nullptr;
    return pizzaFactories[index]->gameObject().GetComponent<GameObjects::BaseFactory>();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] vocabulary

std::vector<ItemType> Game::PizzaItemTypes() {
    return ItemTypeExtension::PizzaItemTypes();
}
ItemType Game::ItemTypeOfPizzaIndex(int index) {
    if (index < 0 || index >= ItemTypeExtension::PIZZA_TYPE_COUNT) throw std::out_of_range("index");
    return static_cast<ItemType>(static_cast<int>(ItemType::Pizza0) + index);
}
ItemType Game::ItemTypeOfTopingIndex(int index) {
    if (index < 0 || index >= ItemTypeExtension::TOPPING_TYPE_COUNT) throw std::out_of_range("index");
    return static_cast<ItemType>(static_cast<int>(ItemType::Topping1) + index);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] creation and start

void Game::Awake() {
    MasterData::Load();
    CheckStagesAgainstScene();

    Store::PermanentStore::SetStageCount(MasterData::TotalStageCount());
    Store::PermanentStore::SetPizzasTypesCount(ItemTypeExtension::PIZZA_TYPE_COUNT);
    Store::PermanentStore::SetToppingTypesCount(static_cast<int>(carryTopingPrefabs.size()));
    Store::PermanentStore::SetPizzasFactoriesCount(static_cast<int>(pizzaFactories.size()));
    _permanentStore = &Store::PermanentStore::Instance();
    _permanentStore->LoadFromPlayerPrefs();
    if (!_permanentStore->stageIsInitialized) _permanentStore->InitializeStage();
    _permanentStore->ResetPlayerStock();
    // Before any facility, helper or pizza model is built from the counts.
    GameObjects::ClampSavedCounts(*_permanentStore);
    _playedSecondsAtAwake = std::max(0.0f, engine::PlayerPrefs::GetFloat(PLAYED_SECONDS_PREFS_KEY, 0.0f));
    _timeAtAwake = time().time;

    InvokeRepeating("SavePermanentStore", 1.0f, 1.0f, [this] { SavePermanentStore(); });

    const int stage = _permanentStore->stageIndex;
    _stageIndex = stage;
    const auto& toppings = MasterData::ToppingOfStage()[stage].front();
    _toppingTypeList.assign(toppings.begin(), toppings.end());
    for (size_t k = 0; k < _toppingTypeList.size() && k < ToppingGardens.size(); ++k) {
        if (_toppingTypeList[k] == ItemType::Topping0) SetActive(ToppingGardens[k], false);
    }
    const auto& counts = MasterData::ToppingCountOfStage()[stage].front();
    _toppingCountList.assign(counts.begin(), counts.end());

    // Every factory reads its own record; only the stage's own get a pizza kind and slots, and
    // the others stay idle until they are hidden.
    const auto& definitions = MasterData::PizzasOfStage()[stage];
    for (size_t i = 0; i < pizzaFactories.size(); ++i) {
        GameObjects::PizzasFactory* factory = pizzaFactories[i].Get();
        if (!factory) continue;
        factory->FactoryIndex = static_cast<int>(i);
        factory->UsedInStage = i < definitions.size();
        if (!factory->UsedInStage) continue;
        const int pizzaIndex = definitions[i].pizzasIndex;
        const auto& slots = MasterData::ToppingOfStage()[pizzaIndex].front();
        factory->PizzaIndex = pizzaIndex;
        factory->ToppingTypeList.assign(slots.begin(), slots.end());
    }
}

void Game::CheckStagesAgainstScene() const {
    // Master data has checked every stage row against its own tables when it loaded; what is left
    // is what needs the scene, and it is checked for every stage, not only the saved one, so a
    // fault in a later stage stops a fresh start rather than every start once the player gets there.
    for (int stage = 0; stage < MasterData::TotalStageCount(); ++stage) {
        const size_t kinds = MasterData::PizzasOfStage()[stage].size();
        if (kinds > pizzaFactories.size()) {
            throw std::out_of_range(fmt::format(
                "{}: stageNumber {}: {} pizza kinds but {} pizza factories in the scene", MasterData::STAGES_RESOURCE,
                MasterData::StageNumberOf(stage), kinds, pizzaFactories.size()));
        }
    }
}

void Game::Start() {
    if (auto* input = scene().GetSystem<engine::Input>()) input->SetMultiTouchEnabled(false);
    _gradeUpSound = engine::Audio::Find("grade_up");
    _builtSound = engine::Audio::Find("built");

    _stageIndex = _permanentStore->stageIndex;
    InitializeSalesGoal();
    UpdateDisplayCounts();
    SwitchCameraTo(makePizzaCamera);

    for (const auto& floor : stageFloors) SetActive(floor, false);
    if (!stageFloors.empty()) SetActive(stageFloors[static_cast<size_t>(_stageIndex) % stageFloors.size()], true);

    InitializeGarden();
    // Held until the start panel closes.
    if (playerMove) playerMove->HoldMovement();

    if (_stageIndex != 0 && makePizzaPanel) {
        SetActive(stockPanel, false);
        makePizzaPanel->Open(_stageIndex, _salesGoal, [self = engine::Ref<Game>(this)] {
            if (self) self->FieldGaameStart();
        });
    } else {
        FieldGaameStart();
    }
    Invoke("AfterStart", 0.0f, [this] { AfterStart(); });
}

void Game::FieldGaameStart() {
    engine::Audio::PlayMusic("field");
    SetActive(stockPanel, true);
    SwitchCameraTo(mainCamera);
    if (gameStartPanel) {
        gameStartPanel->Open(_stageIndex, _salesGoal, [move = playerMove] {
            if (move) move->ReleaseMovement();
        });
    } else if (playerMove) {
        playerMove->ReleaseMovement();
    }
}

void Game::AfterStart() {
    HideRedundantFacilitiesToAchieveSalesGoal();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] saving

void Game::SavePermanentStore() {
    _permanentStore->Save();
    engine::PlayerPrefs::SetFloat(PLAYED_SECONDS_PREFS_KEY, static_cast<float>(PlayedSeconds()));
    // On disk at once: a save left for the host's own flush, which keeps its own second, can be up
    // to two seconds old when the process is killed. A failure is logged once by the store and the
    // last good file stays; the next save tries again.
    engine::PlayerPrefs::Save();
}

double Game::PlayedSeconds() const {
    return _playedSecondsAtAwake + std::max(0.0, time().time - _timeAtAwake);
}

void Game::OnDestroy() {
    // A reload makes a new controller that reads the counter back; it must not lose the time since
    // the last save. Memory only: the next save writes it.
    engine::PlayerPrefs::SetFloat(PLAYED_SECONDS_PREFS_KEY, static_cast<float>(PlayedSeconds()));
}

void Game::OnApplicationPause(bool paused) {
    if (!paused) return;
    // On disk before this returns (SavePermanentStore writes the file): a phone may kill a paused
    // game without another word.
    SavePermanentStore();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state for tools

nlohmann::ordered_json Game::DumpState() const {
    nlohmann::ordered_json state;
    state["time"] = time().time;
    state["playedSeconds"] = PlayedSeconds();
    state["stageIndex"] = _stageIndex;
    nlohmann::ordered_json remaining = nlohmann::ordered_json::array();
    if (_permanentStore) {
        for (const auto& [item, count] : AggregateRemainingRequiredItemCounts()) {
            remaining.push_back({static_cast<int>(item), count});
        }
    }
    state["remainingGoal"] = remaining;
    state["stageIsCleared"] = _stageIsCleared;
    if (_permanentStore) state["store"] = _permanentStore->ToJson();
    return state;
}
