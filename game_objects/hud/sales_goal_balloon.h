#pragma once
// The pizza shop's balloon: how many of each pizza (or, in the first stage, flour) the stage's
// sales goal still needs, one row per kind in full and compact alike: the goal is read from across
// the field, and a compact goal showing one kind would hide what else the stage asks for. Compact
// it is only smaller.
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"
#include "game_objects/hud/balloon_size.h"

namespace GameObjects {

class ItemCountRow;

class SalesGoalBalloon : public engine::Component {
public:
    // Smaller than the other balloons' compact size: compact, it still carries every kind's row.
    static constexpr float SHRINK_RATIO = 0.5f;
    std::vector<engine::Ref<ItemCountRow>> itemCountRows;
    std::vector<engine::Ref<engine::GameObject>> balloons;  // entry k - 1: the background for k rows

    // Below 1 hides the balloon; otherwise shows the background for `count` rows (one, compact)
    // and no row yet.
    void Show(int count);
    void Hide();
    // Entry i goes to row i, as a plain count.
    void UpdateRequiredCounts(const std::vector<std::pair<ItemType, int>>& remains);

protected:
    // Snaps small and shows the rows' last values again: the rows blank themselves when enabled.
    void OnEnable() override;

private:
    void ShowRows();
    void Write(const std::vector<std::pair<ItemType, int>>& remains);
    BalloonSize _size{SHRINK_RATIO};
    std::vector<std::pair<ItemType, int>> _shownRows;
    int _rows = 0;
};

}  // namespace GameObjects
