#pragma once
// Hosts the make-pizza mini-game at the start of every stage after the first.
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/hud/panel_close.h"

namespace GameObjects {

class MakePizzaPanel : public engine::Component {
public:
    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal, std::function<void()> onClose);
    bool IsOpen() const { return gameObject().ActiveSelf(); }

protected:
    void OnDisable() override { _close.OnPanelDisabled(gameObject()); }

private:
    PanelCloseCallback _close;
};

}  // namespace GameObjects
