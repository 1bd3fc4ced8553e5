#pragma once
// What the helpers the player buys stand on: the minecart on its track, the worker's spots, and the
// tractor's template. Each waits switched off or unbuilt until it is bought.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the minecart and worker controllers and the tractor prefab.
void BuildHelpers(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
