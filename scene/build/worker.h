#pragma once
// The worker: its controller with the idle spot, the mill spot and a spot beside each factory,
// and the walker itself, switched off until it is bought.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

struct NavigationRoots;

// Gives the controller the worker controller.
// @warning call it after the facilities are built: it places a spot per pizza factory.
void BuildWorker(engine::Scene& scene, Game& game, engine::Transform& world, const NavigationRoots& navigation);

}  // namespace scene::build
