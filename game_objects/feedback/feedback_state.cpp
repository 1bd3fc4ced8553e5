/*
 * Reads the feedback objects found in the scene and turns them into one JSON object without
 * changing them. FeedbackState gathers the flags and counts and leaves the flights to PaidFlights,
 * which writes its positions through Point.
 */
#include "game_objects/feedback/feedback_state.h"

#include <vector>

#include "engine/math/vector.h"
#include "engine/platform/json_float.h"
#include "engine/scene/scene.h"
#include "game_objects/feedback/backpack_full_sign.h"
#include "game_objects/feedback/count_pop.h"
#include "game_objects/feedback/sale_coins.h"
#include "game_objects/upgrades/contribution_area.h"

namespace GameObjects {

namespace {
// Three plain numbers in braces become a JSON array, not an object.
nlohmann::ordered_json Point(engine::Vector3 p) {
    return {engine::ShortestJsonNumber(p.x), engine::ShortestJsonNumber(p.y), engine::ShortestJsonNumber(p.z)};
}

// Per contribution area with paid items still in the air or popping on its pad: each item's way
// (where it left the stack, where it lands) and where it is now.
nlohmann::ordered_json PaidFlights(const engine::Scene& scene) {
    nlohmann::ordered_json paid = nlohmann::ordered_json::array();
    std::vector<ContributionArea::PaidItem> items;
    for (const ContributionArea* area : scene.FindObjectsOfType<ContributionArea>()) {
        // One buffer serves every area, so ItemsInFlight has to replace what the previous area
        // left in it.
        area->ItemsInFlight(items);
        if (items.empty()) continue;
        nlohmann::ordered_json flights = nlohmann::ordered_json::array();
        for (const auto& item : items) {
            // Pairs that start with a string make this an object with named members.
            flights.push_back({{"from", Point(item.from)}, {"to", Point(item.to)}, {"at", Point(item.at)}});
        }
        paid.push_back(
            {{"area", Point(area->transform().Position())}, {"flying", items.size()}, {"items", std::move(flights)}});
    }
    return paid;
}
}  // namespace

// An absent sign reads as false and absent coins as 0, so the keys are the same in every scene.
nlohmann::ordered_json FeedbackState(const engine::Scene& scene) {
    const auto* sign = scene.FindObjectOfType<BackpackFullSign>();
    const auto* coins = scene.FindObjectOfType<SaleCoins>();
    int pops = 0;
    for (const CountPop* pop : scene.FindObjectsOfType<CountPop>()) pops += pop->Popping() ? 1 : 0;
    return {{"maxSign", sign && sign->Shown()},
            {"maxShaking", sign && sign->Shaking()},
            {"pops", pops},
            {"coins", coins ? coins->Flying() : 0},
            {"paid", PaidFlights(scene)}};
}

}  // namespace GameObjects
