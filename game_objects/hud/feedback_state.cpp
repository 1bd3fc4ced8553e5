/*
 * Collects the sign, pop and coin readouts into one JSON object by searching the scene on each
 * call. A scene without the sign reports false for both its flags, and one without coins reports
 * 0.
 */
#include "game_objects/hud/feedback_state.h"

#include "engine/scene/scene.h"
#include "game_objects/hud/backpack_full_sign.h"
#include "game_objects/hud/count_pop.h"
#include "game_objects/hud/sale_coins.h"

namespace GameObjects {

nlohmann::ordered_json FeedbackState(const engine::Scene& scene) {
    const auto* sign = scene.FindObjectOfType<BackpackFullSign>();
    const auto* coins = scene.FindObjectOfType<SaleCoins>();
    int pops = 0;
    for (const CountPop* pop : scene.FindObjectsOfType<CountPop>()) pops += pop->Popping() ? 1 : 0;
    return {{"maxSign", sign && sign->Shown()},
            {"maxShaking", sign && sign->Shaking()},
            {"pops", pops},
            {"coins", coins ? coins->Flying() : 0}};
}

}  // namespace GameObjects
