#pragma once
// The sign on a floor pad that says what standing there does: hand in, pick up, pay, sell.
#include "engine/math/vector.h"
#include "game_objects/game/interaction_area.h"

namespace engine {
class GameObject;
}

namespace scene::build {

// Lays the sign of `role` flat on the pad of `area` (`size` its footprint); gardens get none.
void AddPadIcon(engine::GameObject& area, GameObjects::AreaRole role, engine::Vector3 size);

}  // namespace scene::build
