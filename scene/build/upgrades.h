#pragma once
// The upgrades: the factory shop's steps on the shop, and on every contribution area the behaviour
// that takes the items in, its balloon and its money effect.
namespace engine {
class Scene;
}  // namespace engine
class Game;

namespace scene::build {

// Resolves each contribution area's target through the controller. @warning needs BuildFacilities first.
void BuildUpgrades(engine::Scene& scene, Game& game);

}  // namespace scene::build
