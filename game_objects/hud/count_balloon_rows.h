#pragma once
// What the balloons with a background per row count share.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"

namespace GameObjects {

class ItemCountRow;

// Activates `balloon`, hides every background and row, then shows the background for `count`
// rows; below 1 it deactivates the balloon. A count past the backgrounds shows the largest.
void ShowBalloonForRows(engine::GameObject& balloon, const std::vector<engine::Ref<engine::GameObject>>& backgrounds,
                        const std::vector<engine::Ref<ItemCountRow>>& rows, int count);

// Row i shows entry i as a plain count; rows past the list are left as they are.
void WriteRows(const std::vector<engine::Ref<ItemCountRow>>& rows, const std::vector<std::pair<ItemType, int>>& counts);

// What a balloon's rows show after `written` went to its first rows: the earlier entries past it
// stay. Kept in place, so a steady balloon does not allocate.
template <class Entry>
void RememberRows(std::vector<Entry>& shown, const std::vector<Entry>& written) {
    if (shown.size() < written.size()) shown.resize(written.size());
    std::copy(written.begin(), written.end(), shown.begin());
}

}  // namespace GameObjects
