/*
 * Runs one stage of the game, from loading the save to moving on to the next stage. Awake loads
 * the tables and the permanent store and gives each factory its pizza and toppings; Start builds
 * on that to set the goal, floor, gardens and opening panels. Update then compares sales with the
 * goal until it is met, at which point the store advances while _stageIndex keeps naming the stage
 * being played. Goal checks and saving both work on the store, so Awake has to come first. Camera
 * changes share one priority scheme, and delayed steps run as routines on this component.
 */
#include "core/game.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "core/helper.h"
#include "core/master_data.h"
#include "engine/input/input.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"

namespace {
// An empty reference is skipped, so callers can pass optional scene objects without testing them.
void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] vocabulary

std::vector<ItemType> Game::PizzaItemTypes() { return ItemTypeExtension::PizzaItemTypes(); }
// Relies on the pizza enumerators being consecutive from Pizza0: index 2 is Pizza0 + 2. An index
// outside the pizza range throws instead of yielding some other item.
ItemType Game::ItemTypeOfPizzaIndex(int index) {
    if (index < 0 || index >= ItemTypeExtension::PIZZA_TYPE_COUNT) throw std::out_of_range("index");
    return static_cast<ItemType>(static_cast<int>(ItemType::Pizza0) + index);
}
// Index 0 is Topping1, not Topping0, which Awake treats as an empty slot.
ItemType Game::ItemTypeOfTopingIndex(int index) {
    if (index < 0 || index >= ItemTypeExtension::TOPPING_TYPE_COUNT) throw std::out_of_range("index");
    return static_cast<ItemType>(static_cast<int>(ItemType::Topping1) + index);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] creation and start

void Game::Awake() {
    // Has to come first: the stage count given to the store below is read from these tables.
    MasterData::Load();

    // The store is told its sizes before the instance is fetched and the save is loaded into it.
    Store::PermanentStore::SetPizzasTypesCount(ItemTypeExtension::PIZZA_TYPE_COUNT);
    Store::PermanentStore::SetToppingTypesCount(static_cast<int>(carryTopingPrefabs.size()));
    Store::PermanentStore::SetPizzasFactoriesCount(static_cast<int>(pizzaFactories.size()));
    Store::PermanentStore::SetStageCount(MasterData::TotalStageCount());
    _permanentStore = &Store::PermanentStore::Instance();
    _permanentStore->LoadFromPlayerPrefs();
    // ClearStage resets this flag, so a newly reached stage is set up once, while a stage left
    // halfway keeps its saved progress.
    if (!_permanentStore->stageIsInitialized) _permanentStore->InitializeStage();
    _permanentStore->ResetPlayerStock();

    InvokeRepeating("SavePermanentStore", 1.0f, 1.0f, [this] { SavePermanentStore(); });

    const int stage = _permanentStore->stageIndex;
    _stageIndex = stage;
    // Must precede the lookups below, which index the tables by stage without checks of their own.
    CheckStageData(stage);
    const auto& toppings = MasterData::ToppingOfStage()[stage].front();
    _toppingTypeList.assign(toppings.begin(), toppings.end());
    for (size_t k = 0; k < _toppingTypeList.size() && k < ToppingGardens.size(); ++k) {
        // Slot k belongs to the garden at the same position, so an empty slot switches that garden
        // off.
        if (_toppingTypeList[k] == ItemType::Topping0) SetActive(ToppingGardens[k], false);
    }
    const auto& counts = MasterData::ToppingCountOfStage()[stage].front();
    _toppingCountList.assign(counts.begin(), counts.end());

    const auto& definitions = MasterData::PizzasOfStage()[stage];
    for (size_t i = 0; i < definitions.size() && i < pizzaFactories.size(); ++i) {
        GameObjects::PizzasFactory* factory = pizzaFactories[i].Get();
        // A missing factory uses up its row; the factories after it still match their own
        // definitions.
        if (!factory) continue;
        const int pizzaIndex = definitions[i].pizzasIndex;
        // Toppings come from the row of the pizza, not of the current stage: a definition with
        // pizzasIndex 1 takes row 1 whichever stage is being played.
        const auto& slots = MasterData::ToppingOfStage()[pizzaIndex].front();
        factory->FactoryIndex = static_cast<int>(i);
        factory->PizzaIndex = pizzaIndex;
        factory->ToppingTypeList.assign(slots.begin(), slots.end());
    }
}

void Game::CheckStageData(int stage) const {
    // The tables are indexed by stage and by pizza kind below and in every facility; content that
    // points past them stops start-up with its row named rather than reading out of bounds.
    const int stages = MasterData::TotalStageCount();
    const auto where = [](int stageIndex) {
        return fmt::format("{}: the stage at index {}", MasterData::STAGES_RESOURCE, stageIndex);
    };
    // Tested before the stage index, so an empty table is reported as such and not as a bad index.
    if (stages < 1) throw std::out_of_range(fmt::format("{}: no stage rows", MasterData::STAGES_RESOURCE));
    if (stage < 0 || stage >= stages) throw std::out_of_range(fmt::format("stage index {} has no stage row", stage));
    for (const auto& definition : MasterData::PizzasOfStage()[stage]) {
        if (definition.pizzasIndex >= stages) {
            throw std::out_of_range(fmt::format("{}: pizza number {} has no stage row for its toppings", where(stage),
                                                definition.pizzasIndex + 1));
        }
        // The message counts from one: with 7 stages, an appearanceIndex of 7 is rejected and
        // reported as number 8.
        if (definition.appearanceIndex < 0 || definition.appearanceIndex >= stages) {
            throw std::out_of_range(fmt::format("{}: appearance number {} is not a stage", where(stage),
                                                definition.appearanceIndex + 1));
        }
    }
    // Awake's loop stops at the shorter of the two lists, so without this check the surplus pizzas
    // would silently get no factory.
    if (MasterData::PizzasOfStage()[stage].size() > pizzaFactories.size()) {
        throw std::out_of_range(fmt::format("{}: {} pizza kinds but {} pizza factories in the scene", where(stage),
                                            MasterData::PizzasOfStage()[stage].size(), pizzaFactories.size()));
    }
}

void Game::Start() {
    if (auto* input = scene().GetSystem<engine::Input>()) input->SetMultiTouchEnabled(false);

    _stageIndex = _permanentStore->stageIndex;
    InitializeSalesGoal();
    UpdateDisplayCounts();
    SwitchCameraTo(makePizzaCamera);

    for (const auto& floor : stageFloors) SetActive(floor, false);
    // Floors repeat when there are more stages than floors: with 3 floors, stage index 4 shows
    // floor 1.
    if (!stageFloors.empty()) SetActive(stageFloors[static_cast<size_t>(_stageIndex) % stageFloors.size()], true);

    InitializeGarden();
    // The player stays disabled through the opening panels; FieldGaameStart gives control back.
    if (playerMove) playerMove->SetEnabled(false);

    if (_stageIndex != 0 && makePizzaPanel) {
        SetActive(stockPanel, false);
        // The callback holds a Ref and tests it, because the panel may call back after this object
        // is gone.
        makePizzaPanel->Open(_stageIndex, _salesGoal, [self = engine::Ref<Game>(this)] {
            if (self) self->FieldGaameStart();
        });
    } else {
        FieldGaameStart();
    }
    Invoke("AfterStart", 0.0f, [this] { AfterStart(); });
}

// Reached directly on stage 0 or without a make-pizza panel, otherwise from that panel's callback.
// The player can move only once the start panel calls back, or at once if there is no such panel.
void Game::FieldGaameStart() {
    SetActive(stockPanel, true);
    SwitchCameraTo(mainCamera);
    if (gameStartPanel) {
        // Captures the player reference itself, not this, so the callback doesn't depend on Game
        // still existing.
        gameStartPanel->Open(_stageIndex, _salesGoal, [move = playerMove] {
            if (move) move->SetEnabled(true);
        });
    } else if (playerMove) {
        playerMove->SetEnabled(true);
    }
}

void Game::AfterStart() { HideRedundantFacilitiesToAchieveSalesGoal(); }

// Keeps the first `used` factories and switches off the rest: with 4 factories and 2 used, indices
// 2 and 3 go. It never switches one on.
void Game::HideRedundantFacilitiesToAchieveSalesGoal() {
    const int used = MasterData::FactorieOfStage()[_stageIndex];
    for (size_t i = 0; i < pizzaFactories.size(); ++i) {
        if (static_cast<int>(i) >= used && pizzaFactories[i]) pizzaFactories[i]->gameObject().SetActive(false);
    }
}

// The order of the groups must match the columns of the garden table. Each group is switched off
// whole, then its first counts[g] gardens are switched on; a count of 5 for a group of 3 shows 3.
void Game::InitializeGarden() {
    const auto& counts = MasterData::GardenCountOfStage()[_stageIndex].front();
    const std::vector<engine::Ref<engine::GameObject>>* groups[4] = {&WheatGardens, &Topping1Gardens, &Topping2Gardens,
                                                                    &Topping3Gardens};
    for (int g = 0; g < 4; ++g) {
        const auto& group = *groups[g];
        for (const auto& garden : group) SetActive(garden, false);
        for (int i = 0; i < counts[g] && i < static_cast<int>(group.size()); ++i) SetActive(group[i], true);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sales goal

void Game::InitializeSalesGoal() {
    _salesGoal = MasterData::SalesGoalOfStage()[_stageIndex];
    _salesGoalOfPizza.clear();
    for (const auto& [pizza, goal] : _salesGoal) {
        auto it = std::find_if(_salesGoalOfPizza.begin(), _salesGoalOfPizza.end(),
                               [pizza = pizza](const auto& p) { return p.first == pizza; });
        // One entry is kept per pizza; if a pizza occurs twice, the later goal replaces the
        // earlier one.
        if (it != _salesGoalOfPizza.end()) {
            it->second = goal;
        } else {
            _salesGoalOfPizza.emplace_back(pizza, goal);
        }
    }
    // Stage 0 has a flour goal instead of pizzas, and its balloon stays hidden until
    // OnUnlockSalesGoal.
    if (_stageIndex != 0) {
        ShowSalesGoalBalloon();
    } else {
        SetActive(salesGoalBalloon, false);
    }
}

void Game::ShowSalesGoalBalloon() {
    SetActive(salesGoalBalloon, true);
    UpdateDisplayCounts();
}

void Game::OnUnlockSalesGoal() { ShowSalesGoalBalloon(); }

void Game::UpdateDisplayCounts() {
    // The sales-goal balloon and the stock panel read the counts from here once they exist.
}

// This total decides the goal of stage 0 only; later stages count the pizzas sold in the store.
void Game::SellFlourToPizzasShop(int count) { _flourCountSoldToPizzasShop += count; }

// Goals already met stay in the list with 0: a goal of 10 leaves 7 after 3 sales and 0 after 12. A
// pizza beyond the end of the sold list counts as unsold.
RequiredItemCounts Game::AggregateRemainingRequiredItemCounts() const {
    if (_stageIndex == 0) {
        return {{ItemType::Flour, std::max(0, REQUIRED_FLOUR_COUNT_IN_STAGE_1 - _flourCountSoldToPizzasShop)}};
    }
    RequiredItemCounts remaining;
    const auto& sold = _permanentStore->player.soldPizzas;
    for (const auto& [pizza, goal] : _salesGoal) {
        const int soldCount = pizza >= 0 && pizza < static_cast<int>(sold.size()) ? sold[pizza] : 0;
        remaining.emplace_back(ItemTypeOfPizzaIndex(pizza), std::max(0, goal - soldCount));
    }
    return remaining;
}

int Game::GetRemainingRequiredCountOfPizza(int pizzaIndex) const {
    auto it = std::find_if(_salesGoalOfPizza.begin(), _salesGoalOfPizza.end(),
                           [pizzaIndex](const auto& p) { return p.first == pizzaIndex; });
    // A pizza without a goal in this stage needs nothing more.
    if (it == _salesGoalOfPizza.end()) return 0;
    const auto& sold = _permanentStore->player.soldPizzas;
    const int soldCount = pizzaIndex < static_cast<int>(sold.size()) ? sold[pizzaIndex] : 0;
    return std::max(0, it->second - soldCount);
}

bool Game::AchievedSalesGoal() const {
    if (_stageIndex == 0) return _flourCountSoldToPizzasShop >= REQUIRED_FLOUR_COUNT_IN_STAGE_1;
    const auto& sold = _permanentStore->player.soldPizzas;
    // Each pizza must reach its own goal; a surplus of one doesn't make up for another. An empty
    // goal list counts as achieved.
    return std::all_of(_salesGoal.begin(), _salesGoal.end(), [&](const auto& pair) {
        const auto [pizza, goal] = pair;
        const int soldCount = pizza >= 0 && pizza < static_cast<int>(sold.size()) ? sold[pizza] : 0;
        return soldCount >= goal;
    });
}

void Game::Update() {
    // The flag keeps ClearStage from running again in later frames, which would push the store on
    // by another stage each time.
    if (!_stageIsCleared && AchievedSalesGoal()) ClearStage();
}

void Game::ClearStage() {
    _stageIsCleared = true;
    const int cleared = _permanentStore->stageIndex;
    // The last stage repeats: with 7 stages, clearing index 2 leads to 3, but clearing 6 stays at
    // 6.
    _permanentStore->stageIndex = std::min(cleared + 1, MasterData::TotalStageCount() - 1);
    _permanentStore->stageIsInitialized = false;
    // Saved before the effect and the delayed panel, so the new stage doesn't hang on the player
    // waiting for them.
    _permanentStore->Save();
    SetActive(cleared == 0 ? clearStageEffectStage1 : clearStageEffect, true);
    // `cleared` is captured by value because the store's stageIndex already names the next stage.
    // The player can still move during the 0.8 seconds.
    Helper::DelayCoroutine(*this, 0.8f, [this, cleared] {
        if (playerMove) playerMove->SetEnabled(false);
        if (gameClearPanel) gameClearPanel->Open(cleared, _salesGoal);
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] saving

void Game::SavePermanentStore() {
    _permanentStore->Save();
    // The preference store reaches the disk at most once a second (the host flushes it) and at
    // once on pause and quit.
}

// Resuming needs no save. On pausing, the store is written to the preferences first, since the
// preferences' own Save can only flush what they already hold.
void Game::OnApplicationPause(bool paused) {
    if (!paused) return;
    SavePermanentStore();
    engine::PlayerPrefs::Save();  // a phone may kill a paused game without another word
}

// ---------------------------------------------------------------------------------------------
// [SECTION] cameras

std::array<engine::Ref<engine::VirtualCamera>, 5> Game::AllCameras() const {
    // A camera that SwitchCameraTo may raise must be listed here, or it would keep its live
    // priority after the next switch.
    return {mainCamera, facilityFocusCamera, makePizzaCamera, makePizzaCamera2, makePizzaCamera3};
}

// All are lowered before one is raised, so no two hold the live priority. An empty reference
// leaves all of them at 0.
void Game::SwitchCameraTo(const engine::Ref<engine::VirtualCamera>& camera) {
    for (const auto& c : AllCameras()) {
        if (c) c->priority = 0;
    }
    if (camera) camera->priority = CAMERA_PRIORITY_LIVE;
}

void Game::SwitchCameraToMakePizza1() { SwitchCameraTo(makePizzaCamera); }
void Game::SwitchCameraToMakePizza2() { SwitchCameraTo(makePizzaCamera2); }
void Game::SwitchCameraToMakePizza3() { SwitchCameraTo(makePizzaCamera3); }

// Follows the facility with the player disabled, then returns to the main camera and enables the
// player after `duration`. onFocus has its own shorter or longer timer, FOCUS_CALLBACK_DELAY, and
// an empty one is not scheduled.
void Game::TemporarilyFocusTo(engine::Transform& facility, float duration, std::function<void()> onFocus) {
    if (facilityFocusCamera) facilityFocusCamera->follow = facility.gameObject();
    SwitchCameraTo(facilityFocusCamera);
    if (playerMove) playerMove->SetEnabled(false);
    if (onFocus) Helper::DelayCoroutine(*this, FOCUS_CALLBACK_DELAY, std::move(onFocus));
    Helper::DelayCoroutine(*this, duration, [this] {
        SwitchCameraTo(mainCamera);
        if (playerMove) playerMove->SetEnabled(true);
    });
}

void Game::TemporarilyFocusTo(engine::Vector3 worldPosition, float duration, std::function<void()> onFocus) {
    engine::GameObject& target = scene().CreateGameObject("Temporary Focus Target");
    target.transform().SetPosition(worldPosition);
    TemporarilyFocusTo(target.transform(), duration, std::move(onFocus));
    engine::Ref<engine::GameObject> targetRef(target);
    Helper::DelayCoroutine(*this, duration + 0.1f, [this, targetRef] {
        if (targetRef) scene().Destroy(*targetRef);
    });
}

// ---------------------------------------------------------------------------------------------
// [SECTION] state for tools

nlohmann::ordered_json Game::DumpState() const {
    nlohmann::ordered_json state;
    state["time"] = time().time;
    state["stageIndex"] = _stageIndex;
    nlohmann::ordered_json remaining = nlohmann::ordered_json::array();
    // Before Awake there is no store; the dump then has an empty "remainingGoal" and no "store"
    // key.
    if (_permanentStore) {
        for (const auto& [item, count] : AggregateRemainingRequiredItemCounts()) {
            // Each entry is a pair of item number and count, such as [item, 7].
            remaining.push_back({static_cast<int>(item), count});
        }
    }
    state["remainingGoal"] = remaining;
    state["stageIsCleared"] = _stageIsCleared;
    if (_permanentStore) state["store"] = _permanentStore->ToJson();
    return state;
}
