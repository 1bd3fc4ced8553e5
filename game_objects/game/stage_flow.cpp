// The stage's facilities and gardens, its sales goal, and clearing it.
#include <algorithm>
#include <limits>

#include "core/helper.h"
#include "core/master_data.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/player_stock_panel.h"
#include "game_objects/hud/sales_goal_balloon.h"
#include "game_objects/player/player_move.h"
#include "store/permanent_store.h"

namespace {
// A stage row may leave a pizza slot empty between used ones; its goal pair has no pizza kind and
// nothing can be sold against it, so it neither counts toward the goal nor shows.
bool IsPizzaPair(const std::pair<int, int>& pair) {
    return pair.first >= 0 && pair.first < ItemTypeExtension::PIZZA_TYPE_COUNT;
}

template <class T>
T* ComponentOf(const engine::Ref<engine::GameObject>& object) {
    return object ? object->GetComponent<T>() : nullptr;
}

int SoldCount(const std::vector<int32_t>& sold, int pizzaIndex) {
    return pizzaIndex >= 0 && pizzaIndex < static_cast<int>(sold.size()) ? sold[pizzaIndex] : 0;
}
}  // namespace

void Game::SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] facilities and gardens of the stage

void Game::HideRedundantFacilitiesToAchieveSalesGoal() {
    // One factory per used pizza slot, in slot order: a row with an empty slot between used ones
    // still needs the factory of the later slot, so the count of definitions decides, not the
    // count of leading used slots.
    const size_t used = MasterData::PizzasOfStage()[_stageIndex].size();
    for (size_t i = used; i < pizzaFactories.size(); ++i) {
        if (pizzaFactories[i]) pizzaFactories[i]->gameObject().SetActive(false);
    }
}

void Game::InitializeGarden() {
    const auto& counts = MasterData::GardenCountOfStage()[_stageIndex].front();
    const std::vector<engine::Ref<engine::GameObject>>* groups[4] = {&WheatGardens, &Topping1Gardens, &Topping2Gardens,
                                                                     &Topping3Gardens};
    for (int g = 0; g < 4; ++g) {
        const auto& group = *groups[g];
        for (const auto& garden : group) SetActive(garden, false);
        for (int i = 0; i < counts[g] && i < static_cast<int>(group.size()); ++i) SetActive(group[i], true);
    }
    // The tractor, the minecart and the plants' lean all work the first wheat garden the stage shows.
    _activeGarden = nullptr;
    for (const auto& garden : WheatGardens) {
        if (garden && garden->ActiveSelf()) {
            _activeGarden = garden;
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] sales goal

void Game::InitializeSalesGoal() {
    _salesGoal.clear();
    _salesGoalOfPizza.clear();
    for (const auto& pair : MasterData::SalesGoalOfStage()[_stageIndex]) {
        if (!IsPizzaPair(pair)) continue;
        _salesGoal.push_back(pair);
        const auto [pizza, goal] = pair;
        auto it = std::find_if(_salesGoalOfPizza.begin(), _salesGoalOfPizza.end(),
                               [pizza = pizza](const auto& p) { return p.first == pizza; });
        if (it != _salesGoalOfPizza.end()) {
            it->second = goal;
        } else {
            _salesGoalOfPizza.emplace_back(pizza, goal);
        }
    }
    if (auto* panel = ComponentOf<GameObjects::PlayerStockPanel>(stockPanel)) {
        std::vector<int> pizzas;
        for (const auto& entry : _salesGoalOfPizza) pizzas.push_back(entry.first);
        panel->SetActivePizzaIndices(pizzas);
        std::vector<int> toppings;
        for (ItemType topping : _toppingTypeList) {
            if (ItemTypeExtension::IsTopping(topping)) toppings.push_back(ItemTypeExtension::GetToppingIndex(topping));
        }
        panel->SetActiveToppingIndices(toppings);
    }
    auto* balloon = ComponentOf<GameObjects::SalesGoalBalloon>(salesGoalBalloon);
    if (balloon) balloon->Show(static_cast<int>(_salesGoal.size()));
    if (_stageIndex != 0) {
        ShowSalesGoalBalloon();
    } else if (balloon) {
        balloon->Hide();
    } else {
        SetActive(salesGoalBalloon, false);
    }
}

void Game::ShowSalesGoalBalloon() {
    // The first stage's goal is counted in flour: one row, whatever its pizza goal says.
    const int rows = _stageIndex == 0 ? 1 : static_cast<int>(_salesGoal.size());
    if (auto* balloon = ComponentOf<GameObjects::SalesGoalBalloon>(salesGoalBalloon)) {
        balloon->Show(rows);
    } else {
        SetActive(salesGoalBalloon, true);
    }
    UpdateDisplayCounts();
}

void Game::OnUnlockSalesGoal() {
    ShowSalesGoalBalloon();
}

void Game::UpdateDisplayCounts() {
    if (auto* balloon = ComponentOf<GameObjects::SalesGoalBalloon>(salesGoalBalloon)) {
        balloon->UpdateRequiredCounts(AggregateRemainingRequiredItemCounts());
    }
    if (auto* panel = ComponentOf<GameObjects::PlayerStockPanel>(stockPanel)) {
        panel->UpdateDisplayTexts(_permanentStore->player.stock);
    }
}

void Game::SellFlourToPizzasShop(int count) {
    if (!_permanentStore || count <= 0) return;
    int32_t& sold = _permanentStore->player.soldFlour;
    sold = std::max(sold, 0);
    // A saved count can be anything: it stops at the largest, never wraps.
    sold = count > std::numeric_limits<int32_t>::max() - sold ? std::numeric_limits<int32_t>::max() : sold + count;
}

int Game::FlourCountSoldToPizzasShop() const {
    return _permanentStore ? std::max(0, _permanentStore->player.soldFlour) : 0;
}

RequiredItemCounts Game::AggregateRemainingRequiredItemCounts() const {
    if (_stageIndex == 0) {
        return {{ItemType::Flour, std::max(0, REQUIRED_FLOUR_COUNT_IN_STAGE_1 - FlourCountSoldToPizzasShop())}};
    }
    RequiredItemCounts remaining;
    const auto& sold = _permanentStore->player.soldPizzas;
    for (const auto& [pizza, goal] : _salesGoal) {
        remaining.emplace_back(ItemTypeOfPizzaIndex(pizza), std::max(0, goal - SoldCount(sold, pizza)));
    }
    return remaining;
}

int Game::GetRemainingRequiredCountOfPizza(int pizzaIndex) const {
    if (pizzaIndex < 0) return 0;
    auto it = std::find_if(_salesGoalOfPizza.begin(), _salesGoalOfPizza.end(),
                           [pizzaIndex](const auto& p) { return p.first == pizzaIndex; });
    if (it == _salesGoalOfPizza.end()) return 0;
    return std::max(0, it->second - SoldCount(_permanentStore->player.soldPizzas, pizzaIndex));
}

bool Game::AchievedSalesGoal() const {
    if (_stageIndex == 0) return FlourCountSoldToPizzasShop() >= REQUIRED_FLOUR_COUNT_IN_STAGE_1;
    const auto& sold = _permanentStore->player.soldPizzas;
    return std::all_of(_salesGoal.begin(), _salesGoal.end(),
                       [&](const auto& pair) { return SoldCount(sold, pair.first) >= pair.second; });
}

void Game::Update() {
    if (!_stageIsCleared && AchievedSalesGoal()) ClearStage();
}

void Game::ClearStage() {
    _stageIsCleared = true;
    const int cleared = _permanentStore->stageIndex;
    _permanentStore->stageIndex = std::min(cleared + 1, MasterData::TotalStageCount() - 1);
    _permanentStore->stageIsInitialized = false;
    _permanentStore->Save();
    SetActive(cleared == 0 ? clearStageEffectStage1 : clearStageEffect, true);
    Helper::DelayCoroutine(*this, 0.8f, [this, cleared] {
        // Held for good: the clear panel's button reloads the scene.
        if (playerMove) playerMove->HoldMovement();
        if (gameClearPanel) gameClearPanel->Open(cleared, _salesGoal);
    });
}
