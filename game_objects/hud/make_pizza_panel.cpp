#include "game_objects/hud/make_pizza_panel.h"

namespace GameObjects {

void MakePizzaPanel::Open(int /*stageIndex*/, const std::vector<std::pair<int, int>>& /*salesGoal*/,
                          std::function<void()> onClose) {
    _close.Open(gameObject(), std::move(onClose), "MakePizzaPanel was opened again while it was open");
}

}  // namespace GameObjects
