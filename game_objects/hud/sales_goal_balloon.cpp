/*
 * Shows a balloon sized for a number of rows and fills them in, keeping the last counts in
 * _shownRows so that OnEnable can write them again.
 */
#include "game_objects/hud/sales_goal_balloon.h"

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void SalesGoalBalloon::OnEnable() {
    _size.OnEnable(*this);
    WriteRows(itemCountRows, _shownRows);
}

void SalesGoalBalloon::Show(int count) {
    // Cleared first, so that an OnEnable during showing cannot bring back the previous counts.
    _shownRows.clear();
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, count);
}

void SalesGoalBalloon::Hide() {
    gameObject().SetActive(false);
}

void SalesGoalBalloon::UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains) {
    RememberRows(_shownRows, remains);
    WriteRows(itemCountRows, remains);
}

}  // namespace GameObjects
