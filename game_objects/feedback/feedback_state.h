#pragma once
// What the HUD's feedback shows now, for the state document: the MAX sign over a full stack (and
// whether it shakes for a refused pick-up), the item-list counts popping, the coins flying to the
// progress bar, the items paid at a contribution area flying to its pad.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace GameObjects {

// {"maxSign", "maxShaking", "pops", "coins", "paid"}; "paid" has one entry per contribution area with
// items in flight: {"area": [x,y,z], "flying", "items": [{"from", "to", "at"}]}, points in metres.
nlohmann::ordered_json FeedbackState(const engine::Scene& scene);

}  // namespace GameObjects
