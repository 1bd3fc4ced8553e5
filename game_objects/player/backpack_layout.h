#pragma once
// Where the n-th item sits on the baker's back: columns standing upright, each new column behind
// the last. The scene fills the numbers from its layout table; the defaults keep a lone Player usable.
#include "core/item_type.h"
#include "engine/math/vector.h"

namespace GameObjects {

struct BackpackPlace {
    engine::Vector3 localPosition{};
    float scale = 1.0f;
};

struct BackpackLayout {
    int itemsPerColumn = 25;
    float rowHeight = 0.1f;
    float baseHeight = 0.05f;
    float columnDepth = 0.33f;
    // Wheat packages are smaller than doughs, toppings and pizzas, so they sit a little further in.
    float wheatDepth = 0.095f;
    float wheatScale = 0.7f;
    float itemDepth = 0.1f;
    float itemScale = 0.75f;
    float motionSeconds = 0.15f;
    // A mowed package appears here, in the character's own space, and flies onto the stack.
    engine::Vector3 wheatLaunchPoint{0.0f, 0.3f, 0.6f};

    // @warning throws std::out_of_range naming "itemType" for a kind that is never carried.
    BackpackPlace PlaceOf(ItemType itemType, int index) const;
};

}  // namespace GameObjects
