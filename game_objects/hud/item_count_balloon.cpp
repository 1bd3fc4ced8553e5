/*
 * Passes a fraction on to its row only when it differs from the last one, which it remembers for
 * the next enabling.
 */
#include "game_objects/hud/item_count_balloon.h"

#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void ItemCountBalloon::OnEnable() {
    _size.OnEnable(*this, nullptr);
    if (itemCountRow) itemCountRow->ShowAsFraction(_prevItemType, _prevNumerator, _prevDenominator);
}

void ItemCountBalloon::ShowAsFraction(ItemType itemType, int numerator, int denominator) {
    if (itemType == _prevItemType && numerator == _prevNumerator && denominator == _prevDenominator) return;
    if (itemCountRow) itemCountRow->ShowAsFraction(itemType, numerator, denominator);
    // Remembered even without a row, so OnEnable can show the values once one is set.
    _prevItemType = itemType;
    _prevNumerator = numerator;
    _prevDenominator = denominator;
}

}  // namespace GameObjects
