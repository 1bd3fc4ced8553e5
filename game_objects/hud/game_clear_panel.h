#pragma once
// Shown when the stage is won: title, goal, a stamp that lands, then the button to the next stage.
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace GameObjects {

class ScalingButton;
class StageTitle;

class GameClearPanel : public engine::Component {
public:
    static constexpr float STAMP_DELAY = 0.4f;
    static constexpr float STAMP_DURATION = 0.3f;
    static constexpr float STAMP_START_SCALE = 3.3f;

    engine::Ref<StageTitle> stageTitle;
    engine::Ref<engine::GameObject> stamp;
    engine::Ref<ScalingButton> nextStageButton;

    void Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal);
    void OnClickNextStageButton();
    bool IsOpen() const { return gameObject().ActiveSelf(); }

protected:
    void OnEnable() override;
};

}  // namespace GameObjects
