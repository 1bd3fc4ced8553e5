#pragma once
// Hosts the make-pizza mini-game at the start of every stage after the first: while the panel is
// open its kitchen runs, and its button to the factory shows once the pizza is baked.
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/hud/panel_close.h"

namespace GameObjects {

class MakePizzaPanel : public engine::Component {
public:
    // --- scene-set ---
    engine::Ref<engine::GameObject> kitchen;  // switched on while the panel is open
    engine::Ref<engine::GameObject> nextButton;
    std::array<engine::Ref<engine::GameObject>, 4> hints;  // rolling, toppings, the finished pizza, baking

    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal, std::function<void()> onClose);
    bool IsOpen() const { return gameObject().ActiveSelf(); }

protected:
    void OnDisable() override;

private:
    PanelCloseCallback _close;
};

}  // namespace GameObjects
