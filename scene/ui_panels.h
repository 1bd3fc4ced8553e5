#pragma once
// The screen UI of the factory: the joystick and the start, clear and make-pizza panels.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene {

// Builds the screen canvas under the scene root and gives the controller its panels.
void BuildScreenUi(engine::Scene& scene, Game& game);

}  // namespace scene
