#pragma once
// Where the player harvests: the wheat gardens and the topping gardens of the three topping slots.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller every garden, the first wheat garden as the active one, and one group per
// topping slot.
void BuildHarvest(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
