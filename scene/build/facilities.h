#pragma once
// The facilities: the mill, the pizza factories and the factory shop that builds and upgrades them,
// each with the areas where the player hands items in, picks them up and contributes.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the mill, the factory shop and the pizza factories in factory-index order.
void BuildFacilities(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
