/*
 * Turns an item's kind and its index in the stack into a local position and scale, refusing kinds
 * that cannot be carried.
 */
#include "game_objects/player/backpack_layout.h"

#include <cassert>
#include <stdexcept>

namespace GameObjects {

BackpackPlace BackpackLayout::PlaceOf(ItemType itemType, int index) const {
    assert(index >= 0 && itemsPerColumn > 0);
    float depth = itemDepth;
    float scale = itemScale;
    if (itemType == ItemType::Wheat) {
        depth = wheatDepth;
        scale = wheatScale;
    } else if (itemType != ItemType::Flour && !ItemTypeExtension::IsPizza(itemType) &&
               !ItemTypeExtension::IsTopping(itemType)) {
        throw std::out_of_range("itemType");
    }
    const int perColumn = itemsPerColumn > 0 ? itemsPerColumn : 1;
    // With 25 per column, item 27 gets row 2 of column 1: height 0.25 and, for a pizza, depth 0.1
    // - 0.33 = -0.23.
    const int row = index % perColumn;
    const int column = index / perColumn;
    return {{0.0f, static_cast<float>(row) * rowHeight + baseHeight, depth - static_cast<float>(column) * columnDepth},
            scale};
}

}  // namespace GameObjects
