#pragma once
// The make-pizza kitchen, away from the field, and the three cameras of the mini-game: straight
// over the dough for rolling, the toppings and the finished pizza; over the whole room; at the oven.
// The kitchen is switched on by the make-pizza panel while it is open.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;
class MakePizza;

namespace scene::build {

MakePizza& BuildKitchen(engine::Scene& scene, engine::Transform& world);
// Gives the controller the kitchen's cameras.
void BuildKitchenCameras(engine::Scene& scene, Game& game, MakePizza& kitchen);
// The panel's button and hints belong to the game, and the panel shows the kitchen. BuildPanels first.
void ConnectKitchenToPanel(MakePizza& kitchen, Game& game);

}  // namespace scene::build
