#pragma once
// A pizza factory's balloon: one row per stock (flour, then each topping) against its capacity; compact,
// one row of the scarcest stock (the one the factory will run out of first).
#include <tuple>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"
#include "game_objects/hud/balloon_size.h"

namespace GameObjects {

class ItemCountRow;

// (item, numerator, denominator); entry i goes to row i.
using FractionRemains = std::vector<std::tuple<ItemType, int, int>>;

class FactoryCountBalloon : public engine::Component {
public:
    static constexpr float SHRINK_RATIO = 0.5f;
    std::vector<engine::Ref<ItemCountRow>> itemCountRows;
    std::vector<engine::Ref<engine::GameObject>> balloons;  // entry k - 1: the background for k rows

    // Below 1 hides the balloon; otherwise shows the background for `count` rows (one, compact)
    // and no row yet.
    void Show(int count);
    // Called every frame; rows past the list are left as they are.
    void ShowAsFraction(const FractionRemains& remains);

protected:
    // Snaps small and shows the rows' last values again: the rows blank themselves when enabled.
    void OnEnable() override;

private:
    BalloonSize _size{SHRINK_RATIO};
    void WriteFractions(const FractionRemains& remains);
    void ShowRows();
    FractionRemains _shownRows;
    int _rows = 0;
};

}  // namespace GameObjects
