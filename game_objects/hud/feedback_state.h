#pragma once
// What the HUD's feedback shows now, for the state document: the MAX sign over a full stack (and
// whether it shakes for a refused pick-up), the item-list counts popping, the coins flying to the
// progress bar.
#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}

namespace GameObjects {

// {"maxSign", "maxShaking", "pops", "coins"}.
nlohmann::ordered_json FeedbackState(const engine::Scene& scene);

}  // namespace GameObjects
