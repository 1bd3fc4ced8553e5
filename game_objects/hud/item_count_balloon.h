#pragma once
// A one-row balloon of a stock against its capacity (the mill's). Its owner calls it every frame,
// so an unchanged fraction writes nothing.
#include "core/item_type.h"
#include "engine/scene/component.h"
#include "game_objects/hud/balloon_size.h"

namespace GameObjects {

class ItemCountRow;

class ItemCountBalloon : public engine::Component {
public:
    static constexpr float SHRINK_RATIO = 0.5f;
    engine::Ref<ItemCountRow> itemCountRow;

    // Its one row is the same full or compact: only its size changes.
    void ShowAsFraction(ItemType itemType, int numerator, int denominator);

protected:
    // Re-shows the remembered values: the row blanks itself when it is enabled, and an owner that
    // keeps passing the same values would never write them again.
    void OnEnable() override;

private:
    BalloonSize _size{SHRINK_RATIO};
    ItemType _prevItemType = ItemType::Wheat;
    int _prevNumerator = 0;
    int _prevDenominator = 0;
};

}  // namespace GameObjects
