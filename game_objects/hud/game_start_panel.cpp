/*
 * Opens the panel through _close, which takes over the onClose callback and is also told when the
 * panel is disabled, then fills in the title if there is one.
 */
#include "game_objects/hud/game_start_panel.h"

#include "engine/audio/audio.h"
#include "game_objects/hud/stage_title.h"

namespace GameObjects {

void GameStartPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
                          std::function<void()> onClose) {
    _close.Open(gameObject(), std::move(onClose), "すでに開かれている GameStartPanel をさらに Open しました");
    engine::Audio::Play("panel_open");
    if (stageTitle) {
        stageTitle->SetSalesGoals(salesGoal);
        stageTitle->SetStage(stageIndex);
    }
}

}  // namespace GameObjects
