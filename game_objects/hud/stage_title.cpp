/*
 * Fills in the stage title and the sales goals. Both methods first hide what an earlier call
 * showed, then switch on what applies now, so they can be called again for another stage.
 */
#include "game_objects/hud/stage_title.h"

#include <algorithm>

#include "engine/platform/number_format.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"

namespace GameObjects {

void StageTitle::SetStage(int stageIndex) {
    for (const auto& name : stageNames) {
        if (name) name->SetActive(false);
    }
    if (stageNames.empty()) return;
    // The negative case is clamped before the cast, which would otherwise turn it into a huge
    // index. With 3 titles, stage 5 shows title 2 and stage -1 shows title 0; the empty check
    // above keeps size() - 1 from wrapping.
    const size_t shown = std::min(static_cast<size_t>(std::max(stageIndex, 0)), stageNames.size() - 1);
    if (stageNames[shown]) stageNames[shown]->SetActive(true);
}

void StageTitle::SetSalesGoals(const std::vector<std::pair<int, int>>& salesGoal) {
    if (salesGoalHeader) salesGoalHeader->SetActive(!salesGoal.empty());
    for (const auto& frame : salesGoalFrames) {
        if (frame) frame->SetActive(false);
    }
    for (const auto& [pizza, count] : salesGoal) {
        if (pizza < 0) continue;  // a gap slot has no frame to show
        const auto p = static_cast<size_t>(pizza);
        // Each list is checked on its own, so a pizza with no frame can still get its text.
        if (p < salesGoalFrames.size() && salesGoalFrames[p]) salesGoalFrames[p]->SetActive(true);
        if (p < salesGoalTexts.size() && salesGoalTexts[p]) salesGoalTexts[p]->SetText(engine::NumberFormat::Grouped(count));
        if (p < salesGoalNames.size() && salesGoalNames[p]) {
            if (p < names.size()) {
                salesGoalNames[p]->SetKey(names[p], p < nameArgs.size() ? nameArgs[p] : std::vector<std::string>{});
            } else {
                salesGoalNames[p]->SetText("");
            }
        }
    }
}

}  // namespace GameObjects
