#include "game_objects/hud/sales_goal_balloon.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void SalesGoalBalloon::OnEnable() {
    _size.OnEnable(*this, [this] {
        ShowRows();
        Write(_shownRows);
    });
    Write(_shownRows);
}

void SalesGoalBalloon::Show(int count) {
    _shownRows.clear();
    _rows = count;
    ShowRows();
}

void SalesGoalBalloon::ShowRows() {
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, _size.Full() ? _rows : std::min(_rows, 1));
}

void SalesGoalBalloon::Hide() {
    gameObject().SetActive(false);
}

void SalesGoalBalloon::UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains) {
    RememberRows(_shownRows, remains);
    Write(remains);
}

void SalesGoalBalloon::Write(const std::vector<std::pair<ItemType, int>>& remains) {
    if (_size.Full()) {
        WriteRows(itemCountRows, remains);
        return;
    }
    if (remains.empty() || itemCountRows.empty() || !itemCountRows[0]) return;
    const auto wanted = std::find_if(remains.begin(), remains.end(), [](const auto& r) { return r.second > 0; });
    const auto& [itemType, count] = wanted != remains.end() ? *wanted : remains.front();
    itemCountRows[0]->Show(itemType, count);
}

}  // namespace GameObjects
