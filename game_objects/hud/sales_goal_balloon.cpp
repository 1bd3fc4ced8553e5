#include "game_objects/hud/sales_goal_balloon.h"

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void SalesGoalBalloon::Show(int count) {
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, count);
}

void SalesGoalBalloon::Hide() {
    gameObject().SetActive(false);
}

void SalesGoalBalloon::UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains) {
    for (size_t i = 0; i < remains.size() && i < itemCountRows.size(); ++i) {
        if (itemCountRows[i]) itemCountRows[i]->Show(remains[i].first, remains[i].second);
    }
}

}  // namespace GameObjects
