#pragma once
// The make-pizza kitchen, away from the field, and the three cameras of the mini-game: over the
// board while rolling, straight above for the toppings, and at the oven.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

void BuildKitchen(engine::Scene& scene, engine::Transform& world);
// Gives the controller the kitchen's cameras.
void BuildKitchenCameras(engine::Scene& scene, Game& game);

}  // namespace scene::build
