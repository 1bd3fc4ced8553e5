#include "game_objects/hud/game_clear_panel.h"

#include "core/helper.h"
#include "engine/audio/audio.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "game_objects/hud/stage_title.h"
#include "game_objects/view/scaling_button.h"

namespace GameObjects {

void GameClearPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal) {
    gameObject().SetActive(true);
    engine::Audio::Play("panel_open");
    if (stageTitle) {
        stageTitle->SetSalesGoals(salesGoal);
        stageTitle->SetStage(stageIndex);
    }
}

void GameClearPanel::OnEnable() {
    if (nextStageButton) nextStageButton->SetInteractive(false);
    if (stamp) stamp->SetActive(false);
    Helper::DelayCoroutine(*this, STAMP_DELAY, [this] {
        if (!stamp) return;
        stamp->SetActive(true);
        // The stamp sits on the card's bottom edge with its pivot there; scaled about that edge it
        // would sweep up over the goal rows. It lands about its centre, in the same place.
        if (auto* rect = stamp->GetComponent<engine::RectTransform>()) rect->SetPivotInPlace({0.5f, 0.5f});
        engine::Transform& t = stamp->transform();
        t.SetLocalScale(engine::Vector3::One() * STAMP_START_SCALE);
        engine::Ref<ScalingButton> button = nextStageButton;
        engine::Tweens(*this)
            .Scale(t, engine::Vector3::One(), STAMP_DURATION)
            .SetEase(engine::Ease::InCubic)
            .OnComplete([button] {
                if (button) button->SetInteractive(true);
            });
    });
}

void GameClearPanel::OnClickNextStageButton() { Helper::Reload(scene()); }

}  // namespace GameObjects
