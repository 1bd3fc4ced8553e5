#pragma once
// The pizza shop, its counter and the queue of customers.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the shop. The customers wait switched off, one at each queue position.
void BuildShop(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
