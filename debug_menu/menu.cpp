/*
 * Draws the debug window and turns its controls into changes of stock, speed, timer and stage. A
 * stock slider's fraction becomes a target count, measured against the free room, and SetCarried
 * asks the player for the difference. ToggleActive pairs the object's active state with the time
 * scale, while OnEnable and OnDisable add and remove the draw callback. The actions that reload
 * the scene first put the time scale back to 1, because opening the menu had set it to 0.
 */
#include "debug_menu/menu.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "core/helper.h"
#include "core/master_data.h"
#include "core/scene_names.h"
#include "debug_menu/debug_timer.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/imgui_overlay.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/player/player.h"
#include "store/permanent_store.h"

namespace DebugMenu {

namespace {

int NotNegative(int value) { return std::max(0, value); }

// Each negative count is taken as 0 by itself, so it cannot eat into the others: -2 and 5 give 5,
// not 3.
int Sum(const std::vector<int32_t>& counts) {
    int total = 0;
    for (int32_t count : counts) total += NotNegative(count);
    return total;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] references

Game* Menu::GetGame() const { return Game::Find(scene()); }

// Looked up anew at each call, with nothing cached. A missing object or component gives null,
// which the callers treat as nothing to do.
GameObjects::Player* Menu::GetPlayer() const {
    engine::GameObject* player = scene().FindWithTag(Tags::PLAYER);
    return player ? player->GetComponent<GameObjects::Player>() : nullptr;
}

Store::PermanentStore& Menu::GetStore() const { return Store::PermanentStore::Instance(); }

bool Menu::IsOpen() const { return gameObject().ActiveInHierarchy(); }

// ---------------------------------------------------------------------------------------------
// [SECTION] backpack

int Menu::InFlight(ItemType itemType, bool everyKind) const {
    const GameObjects::Player* player = GetPlayer();
    if (!player) return 0;
    int count = 0;
    for (const GameObjects::BackpackEntry& entry : player->Backpack()) {
        // An entry that has landed is skipped because the stock counts already hold it; counting
        // it here would count it twice.
        if (!entry.landed && (everyKind || entry.itemType == itemType)) ++count;
    }
    return count;
}

int Menu::TotalStock() const {
    const Store::PlayerStock& stock = GetStore().player.stock;
    // With everyKind set, the item type passed to InFlight is ignored.
    return NotNegative(stock.wheat) + NotNegative(stock.flour) + Sum(stock.topping) + Sum(stock.pizzas) +
           InFlight(ItemType::Wheat, true);
}

void Menu::OnChangeItemCount(ItemType itemType, float value) {
    GameObjects::Player* player = GetPlayer();
    if (!player) return;
    const Store::PlayerState& state = GetStore().player;
    const int current =
        NotNegative(itemType == ItemType::Wheat ? state.stock.wheat : state.stock.flour) + InFlight(itemType, false);
    // The item's own units are added back, since the slider sets its whole count rather than an
    // extra amount. With a limit of 10, 7 carried in all and 3 of them wheat, the room is 10 + 3 -
    // 7 = 6, so a slider at 0.5 gives a target of 3. Stock already over the limit can make the sum
    // negative, which becomes 0.
    const int room = NotNegative(state.maxTotalStock + current - TotalStock());
    const int target = static_cast<int>(std::floor(static_cast<float>(room) * std::clamp(value, 0.0f, 1.0f)));
    SetCarried(*player, itemType, 0, current, target);
}

// Besides greying out the slider, this guards OnChangePizzasCount: a true result means that the
// game exists, the index is in range and the factory entry is set, so the caller uses them without
// checking again.
bool Menu::PizzasSliderEnabled(int factory) const {
    const Game* game = GetGame();
    if (!game || factory < 0 || factory >= static_cast<int>(game->PizzasFactories().size())) return false;
    if (!game->PizzasFactories()[factory]) return false;
    // The same rule the controller hides the stage's unused factories by.
    const int stage = game->StageIndex();
    const auto& pizzasOfStage = MasterData::PizzasOfStage();
    return stage >= 0 && stage < static_cast<int>(pizzasOfStage.size()) &&
           factory < static_cast<int>(pizzasOfStage[stage].size());
}

void Menu::OnChangePizzasCount(int factory, float value) {
    GameObjects::Player* player = GetPlayer();
    if (!player || !PizzasSliderEnabled(factory)) return;
    const int pizzaIndex = GetGame()->PizzasFactories()[factory]->PizzaIndex;
    const Store::PlayerState& state = GetStore().player;
    // A pizza index outside the stock list counts as none in stock instead of reading past its
    // end.
    const int current =
        pizzaIndex >= 0 && pizzaIndex < static_cast<int>(state.stock.pizzas.size())
            ? NotNegative(state.stock.pizzas[pizzaIndex])
            : 0;
    const int carried = current + InFlight(Game::ItemTypeOfPizzaIndex(pizzaIndex), false);
    const int room = NotNegative(state.maxTotalStock + carried - TotalStock());
    const int target = static_cast<int>(std::floor(static_cast<float>(room) * std::clamp(value, 0.0f, 1.0f)));
    SetCarried(*player, Game::ItemTypeOfPizzaIndex(pizzaIndex), pizzaIndex, carried, target);
}

// Either call reports success by returning a value. A target equal to the current count changes
// nothing, but the displayed counts are still refreshed.
void Menu::SetCarried(GameObjects::Player& player, ItemType itemType, int pizzaIndex, int current, int target) {
    const bool pizza = ItemTypeExtension::IsPizza(itemType);
    const auto change = [&](int count) {
        return pizza ? player.AddPizzas(count, nullptr, pizzaIndex).has_value()
                     : player.AddItem(itemType, count).has_value();
    };
    // The limit counts models still flying onto the stack, and only landed models can be given
    // away: should a change not fit whole, take the largest part of it that does.
    const int difference = target - current;
    // The step moves the count towards 0: a difference of 4 tries 4, 3, 2, 1, and -4 tries -4, -3,
    // -2, -1. The loop ends at the first change accepted, so at most one is applied, or at 0 when
    // none is.
    const int step = difference > 0 ? -1 : 1;
    for (int count = difference; count != 0 && !change(count); count += step) {
    }
    if (Game* game = GetGame()) game->UpdateDisplayCounts();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] speed, timer, stages

void Menu::OnChangeTimeScale(float value) { timeScale = std::clamp(value, MIN_SPEED, MAX_SPEED); }

// Draw passes this text as the slider's format; it holds no percent sign, so it is shown as it
// stands.
std::string Menu::TimeScaleText() const { return fmt::format("Speed: {:.1f}", timeScale); }

void Menu::OnChangeShowTimerCheckbox(bool isChecked) {
    DebugTimer* timer = debugTimer.Get();
    if (!timer) return;
    if (isChecked) timer->Show();
    else timer->Hide();
}

void Menu::OnClickReloadStageButton() {
    Store::PermanentStore& store = GetStore();
    // The inner max keeps the upper bound at 0 when there are no stages, since clamp needs its
    // bounds in order. With 5 stages the index ends up in 0 to 4.
    store.stageIndex = std::clamp(selectedStage, 0, std::max(0, MasterData::TotalStageCount() - 1));
    store.stageIsInitialized = false;
    // The choice is saved before the reload, so the stage index and the cleared flag are already
    // stored when the scene starts again.
    store.Save();
    scene().SetTimeScale(1.0f);
    Helper::Reload(scene());
}

void Menu::ReloadScene() {
    scene().SetTimeScale(1.0f);
    Helper::Reload(scene());
}

void Menu::Reset() {
    GetStore().Clear();
    // The timer also holds the total in its fields and would write it back at its next update, so
    // it is reset along with the store.
    if (DebugTimer* timer = debugTimer.Get()) timer->Reset();
    scene().SetTimeScale(1.0f);
    Helper::Reload(scene());
}

void Menu::ToggleActive() {
    if (IsOpen()) {
        // The speed slider only records timeScale; closing is what puts it into effect.
        scene().SetTimeScale(timeScale);
        gameObject().SetActive(false);
    } else {
        scene().SetTimeScale(0.0f);
        gameObject().SetActive(true);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] window

void Menu::OnEnable() {
    // The callback captures this object, so the id is kept for OnDisable to take it off the
    // overlay again.
    if (auto* overlay = scene().GetSystem<engine::ImGuiOverlay>()) _drawId = overlay->AddDraw([this] { Draw(); });
    // Each opening starts from the stage being played, which drops a choice that was made earlier
    // but not started.
    if (const Game* game = GetGame()) selectedStage = game->StageIndex();
}

void Menu::OnDisable() {
    if (auto* overlay = scene().GetSystem<engine::ImGuiOverlay>()) overlay->RemoveDraw(_drawId);
    _drawId = 0;
    _controls.clear();
}

// Must directly follow the control it records, because ImGui reports the rectangle of the last
// item. For a slider the pushed item width must still be in force as well.
void Menu::Remember(const char* label, bool slider) {
    const engine::Input* input = scene().GetSystem<engine::Input>();
    if (!input) return;
    const ImVec2 lo = ImGui::GetItemRectMin();
    ImVec2 hi = ImGui::GetItemRectMax();
    // A slider's item takes in its label; the part that slides is the item width.
    if (slider) hi.x = lo.x + ImGui::CalcItemWidth();
    const float w = static_cast<float>(input->ScreenWidth());
    const float h = static_cast<float>(input->ScreenHeight());
    // ImGui measures y downwards, so it is flipped. On a 1000 by 2000 screen, an item from (100,
    // 200) to (300, 300) has its middle at (200, 250) and is stored as (0.2, 0.875).
    _controls[label] = {(lo.x + hi.x) * 0.5f / w, 1.0f - (lo.y + hi.y) * 0.5f / h};
}

void Menu::Draw() {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({display.x * 0.04f, display.y * 0.1f}, ImGuiCond_Always);
    ImGui::SetNextWindowSize({display.x * 0.92f, 0.0f}, ImGuiCond_Always);
    constexpr ImGuiWindowFlags FLAGS = ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoResize |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_AlwaysAutoResize;
    if (!ImGui::Begin("Debug menu (game paused)", nullptr, FLAGS)) {
        // ImGui requires End after every Begin, even one that returns false.
        ImGui::End();
        return;
    }
    ImGui::PushItemWidth(display.x * 0.5f);
    const Store::PlayerState& player = GetStore().player;
    ImGui::Text("Backpack: %d of %d", TotalStock(), player.maxTotalStock);
    if (ImGui::SliderFloat("Wheat", &_wheatSlider, 0.0f, 1.0f, "%.2f")) OnChangeItem1Count(_wheatSlider);
    Remember("Wheat", true);
    if (ImGui::SliderFloat("Flour", &_flourSlider, 0.0f, 1.0f, "%.2f")) OnChangeItem2Count(_flourSlider);
    Remember("Flour", true);
    for (int factory = 0; factory < PIZZA_SLIDERS; ++factory) {
        const std::string label = fmt::format("Pizzas {}", factory + 1);
        ImGui::BeginDisabled(!PizzasSliderEnabled(factory));
        if (ImGui::SliderFloat(label.c_str(), &_pizzaSliders[factory], 0.0f, 1.0f, "%.2f")) {
            OnChangePizzasCount(factory, _pizzaSliders[factory]);
        }
        ImGui::EndDisabled();
        Remember(label.c_str(), true);
    }
    ImGui::Separator();
    // The slider edits a copy, so a new speed reaches timeScale only through the clamp in
    // OnChangeTimeScale.
    float speed = timeScale;
    if (ImGui::SliderFloat("##speed", &speed, MIN_SPEED, MAX_SPEED, TimeScaleText().c_str())) OnChangeTimeScale(speed);
    Remember("Speed", true);
    const DebugTimer* timer = debugTimer.Get();
    const bool timerShown = timer && timer->Shown();
    if (ImGui::Button(timerShown ? "Hide timer" : "Show timer")) OnChangeShowTimerCheckbox(!timerShown);
    // The button's text changes with the timer's state, so its position is kept under one fixed
    // label.
    Remember("Timer");
    ImGui::Separator();
    const int stages = std::max(1, MasterData::TotalStageCount());
    // Stages are shown from 1 but stored from 0: index 2 appears as 3. Taking at least one stage
    // keeps the clamp and the slider range valid when the master data has none.
    int stageNumber = std::clamp(selectedStage, 0, stages - 1) + 1;
    if (ImGui::SliderInt("Stage", &stageNumber, 1, stages)) selectedStage = stageNumber - 1;
    Remember("Stage", true);
    if (ImGui::Button("Start stage")) OnClickReloadStageButton();
    Remember("Start stage");
    ImGui::SameLine();
    if (ImGui::Button("Reload scene")) ReloadScene();
    Remember("Reload scene");
    ImGui::SameLine();
    if (ImGui::Button("Reset progress")) Reset();
    Remember("Reset progress");
    ImGui::Separator();
    if (ImGui::Button("Close")) ToggleActive();
    Remember("Close");
    ImGui::PopItemWidth();
    ImGui::End();
}

}  // namespace DebugMenu
