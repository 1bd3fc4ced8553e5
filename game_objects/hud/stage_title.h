#pragma once
// The title and sales-goal part of the start and clear panels.
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Text;
}

namespace GameObjects {

class StageTitle : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> stageNames;  // one title per stage
    engine::Ref<engine::GameObject> salesGoalHeader;
    std::vector<engine::Ref<engine::GameObject>> salesGoalFrames;  // by pizza index
    std::vector<engine::Ref<engine::Text>> salesGoalTexts;         // by pizza index
    std::vector<engine::Ref<engine::Text>> salesGoalNames;         // by pizza index
    std::vector<std::string> names;                                // strings-table keys of the pizza names
    std::vector<std::vector<std::string>> nameArgs;                // their placeholders' arguments, if any

    // Stages past the end of the list show the last title.
    void SetStage(int stageIndex);
    void SetSalesGoals(const std::vector<std::pair<int, int>>& salesGoal);
};

}  // namespace GameObjects
