#pragma once
// Shows the stage's title and sales goal before the player may move; a tap closes it.
#include <functional>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/hud/panel_close.h"

namespace GameObjects {

class StageTitle;

class GameStartPanel : public engine::Component {
public:
    engine::Ref<StageTitle> stageTitle;

    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal, std::function<void()> onClose);
    bool IsOpen() const { return gameObject().ActiveSelf(); }

protected:
    void OnDisable() override { _close.OnPanelDisabled(gameObject()); }

private:
    PanelCloseCallback _close;
};

}  // namespace GameObjects
