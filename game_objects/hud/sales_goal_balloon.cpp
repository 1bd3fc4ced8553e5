/*
 * Keeps the last counts written so that the rows can be filled again whenever the balloon is
 * enabled.
 */
#include "game_objects/hud/sales_goal_balloon.h"

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void SalesGoalBalloon::OnEnable() {
    // The same rows at either size: only the scale changes.
    _size.OnEnable(*this, {});
    Write(_shownRows);
}

void SalesGoalBalloon::Show(int count) {
    // Cleared before the balloon is shown: if showing it enables the object, OnEnable writes
    // `_shownRows`, and the counts of the previous goal would come back.
    _shownRows.clear();
    _rows = count;
    ShowRows();
}

void SalesGoalBalloon::ShowRows() {
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, _rows);
}

void SalesGoalBalloon::Hide() {
    gameObject().SetActive(false);
}

void SalesGoalBalloon::UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains) {
    RememberRows(_shownRows, remains);
    Write(remains);
}

void SalesGoalBalloon::Write(const std::vector<std::pair<ItemType, int>>& remains) {
    WriteRows(itemCountRows, remains);
}

}  // namespace GameObjects
