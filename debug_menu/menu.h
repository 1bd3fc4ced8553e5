#pragma once
// The development menu: opening it pauses the game; it sets the backpack's contents with sliders
// (each a fraction of the room left for that item), chooses the speed the game runs at once the
// menu closes, shows or hides the play timer, starts any stage fresh, reloads the scene or wipes
// all progress. Open means its object is active; the window is Dear ImGui, drawn by the scene's
// ImGuiOverlay and so driven by the engine's input like everything else.
//
// Stock changes go through the player's gains and give-aways, so the backpack's models follow
// the counts. The total counts every carried kind, toppings too, so a slider never hands out
// room that toppings already use.
#include <array>
#include <map>
#include <string>

#include "core/item_type.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"

class Game;
namespace Store {
class PermanentStore;
}
namespace GameObjects {
class Player;
}

namespace DebugMenu {

class DebugTimer;

class Menu : public engine::Component {
public:
    static constexpr float MIN_SPEED = 0.1f;
    static constexpr float MAX_SPEED = 5.0f;
    static constexpr int PIZZA_SLIDERS = 3;

    engine::Ref<DebugTimer> debugTimer;
    // The speed applied when the menu closes.
    float timeScale = 1.0f;
    // The drop-down's entry: a stage index.
    int selectedStage = 0;

    bool IsOpen() const;
    // Every carried unit of every kind, never below 0, with the models still flying onto the stack
    // (while the menu pauses the game, wheat it hands out waits in the air).
    int TotalStock() const;
    void OnChangeItem1Count(float value) { OnChangeItemCount(ItemType::Wheat, value); }
    void OnChangeItem2Count(float value) { OnChangeItemCount(ItemType::Flour, value); }
    void OnChangePizzas1Count(float value) { OnChangePizzasCount(0, value); }
    void OnChangePizzas2Count(float value) { OnChangePizzasCount(1, value); }
    void OnChangePizzas3Count(float value) { OnChangePizzasCount(2, value); }
    // Pizza factory `factory`'s kind; refused when the stage does not use that factory.
    void OnChangePizzasCount(int factory, float value);
    bool PizzasSliderEnabled(int factory) const;
    void OnChangeTimeScale(float value);
    std::string TimeScaleText() const;
    void OnChangeShowTimerCheckbox(bool isChecked);
    void OnClickReloadStageButton();
    void ReloadScene();
    void Reset();
    void ToggleActive();

    // The middle of each control drawn last frame (of a slider: of the part that slides), in
    // viewport units (origin bottom left), by label: how a script or a test finds them.
    const std::map<std::string, engine::Vector2>& ControlPositions() const { return _controls; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnChangeItemCount(ItemType itemType, float value);
    // Moves the carried count of `itemType` (pizza kind `pizzaIndex`) to `target` through the player.
    void SetCarried(GameObjects::Player& player, ItemType itemType, int pizzaIndex, int current, int target);
    // Models of the kind (of every kind) on their way onto the stack: not yet in the counts.
    int InFlight(ItemType itemType, bool everyKind) const;
    void Draw();
    void Remember(const char* label, bool slider = false);
    Game* GetGame() const;
    GameObjects::Player* GetPlayer() const;
    Store::PermanentStore& GetStore() const;

    int _drawId = 0;
    float _wheatSlider = 0.0f;
    float _flourSlider = 0.0f;
    std::array<float, PIZZA_SLIDERS> _pizzaSliders{};
    std::map<std::string, engine::Vector2> _controls;
};

}  // namespace DebugMenu
