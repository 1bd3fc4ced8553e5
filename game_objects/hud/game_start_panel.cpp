#include "game_objects/hud/game_start_panel.h"

#include "engine/platform/log.h"
#include "game_objects/hud/stage_title.h"

namespace GameObjects {

void GameStartPanel::Open(int stageIndex, const std::vector<std::pair<int, int>>& salesGoal,
                          std::function<void()> onClose) {
    if (gameObject().ActiveSelf()) engine::log::Warning("すでに開かれている GameStartPanel をさらに Open しました");
    gameObject().SetActive(true);
    _close.Remember(std::move(onClose));
    if (stageTitle) {
        stageTitle->SetSalesGoals(salesGoal);
        stageTitle->SetStage(stageIndex);
    }
}

}  // namespace GameObjects
