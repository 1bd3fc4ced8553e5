#pragma once
// What the helpers the player buys stand on: the minecart on its track, and the tractor's
// template. Each waits switched off or unbuilt until it is bought.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the minecart controller and the tractor prefab.
void BuildHelpers(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
