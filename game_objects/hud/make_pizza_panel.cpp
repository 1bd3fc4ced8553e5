#include "game_objects/hud/make_pizza_panel.h"

#include "engine/platform/log.h"

namespace GameObjects {

void MakePizzaPanel::Open(int /*stageIndex*/, const std::vector<std::pair<int, int>>& /*salesGoal*/,
                          std::function<void()> onClose) {
    if (gameObject().ActiveSelf()) engine::log::Warning("MakePizzaPanel was opened again while it was open");
    gameObject().SetActive(true);
    _close.Remember(std::move(onClose));
}

}  // namespace GameObjects
