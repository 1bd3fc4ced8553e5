/*
 * Turns the controller's sales counts into a sold figure, then into text and a bar width. The sold
 * count is derived backwards, as the goal minus what is still open. While the bar is hidden
 * nothing is computed, so the easing picks up from where it stopped.
 */
#include "game_objects/hud/goal_progress_bar.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/guide.h"

namespace GameObjects {

void GoalProgressBar::Start() {
    _game = Game::Find(scene());
}

void GoalProgressBar::LateUpdate() {
    // Shown with the guide, which knows when the field is what the player looks at.
    const bool shown = _game && guide && guide->Shown();
    if (engine::GameObject* root = bar.Get()) root->SetActive(shown);
    if (!shown) return;
    // Read through the controller's accessors that allocate nothing: this runs every frame.
    int goal = 0;
    int open = 0;
    if (_game->StageIndex() == 0) {
        goal = Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1;
        open = std::max(0, goal - _game->FlourCountSoldToPizzasShop());
    } else {
        for (const auto& [pizza, count] : _game->GetSalesGoal()) {
            goal += std::max(0, count);
            // Capped per kind, so a surplus in one never offsets another: count 3 with 5 remaining
            // adds 3, with -1 adds 0.
            open += std::max(0, std::min(count, _game->GetRemainingRequiredCountOfPizza(pizza)));
        }
    }
    const int sold = std::clamp(goal - open, 0, goal);
    // Both start at -1, so the first shown frame writes the text.
    if (sold != _sold || goal != _goal) {
        _sold = sold;
        _goal = goal;
        if (countText) countText->text = fmt::format("{} / {}", sold, goal);
    }
    const float share = goal > 0 ? static_cast<float>(sold) / static_cast<float>(goal) : 0.0f;
    // The cap stops a long frame overshooting: 0.5 s would give 2, and takes 1.
    _shown += (share - _shown) * std::min(1.0f, time().deltaTime * FILL_SPEED);
    if (engine::RectTransform* rect = fill.Get()) {
        rect->sizeDelta.x = std::max(rect->sizeDelta.y, fillWidth * _shown);
    }
}

}  // namespace GameObjects
