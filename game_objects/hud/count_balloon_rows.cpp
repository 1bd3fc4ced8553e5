/*
 * Picks a balloon's background by row count and writes plain counts into its rows.
 * ShowBalloonForRows leaves the rows hidden, so its caller has to write them afterwards.
 */
#include "game_objects/hud/count_balloon_rows.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/game_object.h"
#include "game_objects/hud/item_count_row.h"

namespace GameObjects {

void ShowBalloonForRows(engine::GameObject& balloon, const std::vector<engine::Ref<engine::GameObject>>& backgrounds,
                        const std::vector<engine::Ref<ItemCountRow>>& rows, int count) {
    if (count < 1) {
        balloon.SetActive(false);
        return;
    }
    balloon.SetActive(true);
    for (const auto& background : backgrounds) {
        if (background) background->SetActive(false);
    }
    for (const auto& row : rows) {
        if (row) row->Hide();
    }
    assert(count <= static_cast<int>(backgrounds.size()) && "a background for every row count the owner passes");
    // Without this return an empty list would give 0 - 1, which turns into a huge index as size_t.
    if (backgrounds.empty()) return;
    // Where asserts are compiled out, a count past the list is capped here: 5 rows with 3
    // backgrounds use index 2.
    const size_t index = static_cast<size_t>(std::min(count, static_cast<int>(backgrounds.size())) - 1);
    if (backgrounds[index]) backgrounds[index]->SetActive(true);
}

}  // namespace GameObjects

namespace GameObjects {

void WriteRows(const std::vector<engine::Ref<ItemCountRow>>& rows,
               const std::vector<std::pair<ItemType, int>>& counts) {
    for (size_t i = 0; i < counts.size() && i < rows.size(); ++i) {
        if (rows[i]) rows[i]->Show(counts[i].first, counts[i].second);
    }
}

}  // namespace GameObjects
