/*
 * Shows stocks as fractions, one to a row. Show picks the background and hides the rows;
 * ShowAsFraction then fills them and remembers the values, which OnEnable writes again.
 */
#include "game_objects/hud/factory_count_balloon.h"

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void FactoryCountBalloon::OnEnable() {
    _size.OnEnable(*this);
    WriteFractions(_shownRows);
}

void FactoryCountBalloon::Show(int count) {
    // Keeps a later enable from bringing back rows of the previous layout; the next ShowAsFraction
    // fills the list again.
    _shownRows.clear();
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, count);
}

void FactoryCountBalloon::ShowAsFraction(const FractionRemains& remains) {
    RememberRows(_shownRows, remains);
    WriteFractions(remains);
}

void FactoryCountBalloon::WriteFractions(const FractionRemains& remains) {
    for (size_t i = 0; i < remains.size() && i < itemCountRows.size(); ++i) {
        const auto& [itemType, numerator, denominator] = remains[i];
        if (itemCountRows[i]) itemCountRows[i]->ShowAsFraction(itemType, numerator, denominator);
    }
}

}  // namespace GameObjects
