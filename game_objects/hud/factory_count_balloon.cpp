/*
 * Shows a factory's stocks as fractions, with Show setting the row count and background and
 * ShowAsFraction supplying the values. The last values are kept so that enabling or resizing the
 * balloon can write them again.
 */
#include "game_objects/hud/factory_count_balloon.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "game_objects/hud/count_balloon_rows.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

namespace {

// The stock nearest to running out, as a share of its capacity; the first of equals.
size_t Scarcest(const FractionRemains& remains) {
    size_t best = 0;
    // Above a full stock's 1.0, so a full first entry is still taken. For 3/10 and 1/5 the shares
    // are 0.3 and 0.2, and index 1 wins.
    float bestShare = 2.0f;
    for (size_t i = 0; i < remains.size(); ++i) {
        const auto& [itemType, numerator, denominator] = remains[i];
        // A capacity of 0 counts as full, which also avoids dividing by zero.
        const float share = denominator > 0 ? static_cast<float>(numerator) / static_cast<float>(denominator) : 1.0f;
        if (share < bestShare) {
            best = i;
            bestShare = share;
        }
    }
    return best;
}

}  // namespace

void FactoryCountBalloon::OnEnable() {
    _size.OnEnable(*this, [this] {
        // ShowRows hides every row, so the fractions must be written after it.
        ShowRows();
        WriteFractions(_shownRows);
    });
    WriteFractions(_shownRows);
}

void FactoryCountBalloon::Show(int count) {
    _shownRows.clear();
    _rows = count;
    ShowRows();
}

void FactoryCountBalloon::ShowRows() {
    // The minimum leaves 0 or less unchanged, so a compact balloon with no rows still hides.
    ShowBalloonForRows(gameObject(), balloons, itemCountRows, _size.Full() ? _rows : std::min(_rows, 1));
}

void FactoryCountBalloon::ShowAsFraction(const FractionRemains& remains) {
    RememberRows(_shownRows, remains);
    WriteFractions(remains);
}

void FactoryCountBalloon::WriteFractions(const FractionRemains& remains) {
    if (!_size.Full()) {
        // Scarcest returns 0 for an empty list, which would index past its end.
        if (remains.empty() || itemCountRows.empty() || !itemCountRows[0]) return;
        const auto& [itemType, numerator, denominator] = remains[Scarcest(remains)];
        itemCountRows[0]->ShowAsFraction(itemType, numerator, denominator);
        return;
    }
    for (size_t i = 0; i < remains.size() && i < itemCountRows.size(); ++i) {
        const auto& [itemType, numerator, denominator] = remains[i];
        if (itemCountRows[i]) itemCountRows[i]->ShowAsFraction(itemType, numerator, denominator);
    }
}

}  // namespace GameObjects
