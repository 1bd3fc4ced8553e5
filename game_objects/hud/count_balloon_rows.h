#pragma once
// What the balloons with a background per row count share.
#include <vector>

#include "engine/scene/component.h"

namespace GameObjects {

class ItemCountRow;

// Activates `balloon`, hides every background and row, then shows the background for `count`
// rows; below 1 it deactivates the balloon. A count past the backgrounds shows the largest.
void ShowBalloonForRows(engine::GameObject& balloon, const std::vector<engine::Ref<engine::GameObject>>& backgrounds,
                        const std::vector<engine::Ref<ItemCountRow>>& rows, int count);

}  // namespace GameObjects
