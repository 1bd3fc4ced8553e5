#pragma once
// The screen panels that frame a stage: the make-pizza panel, the start panel with the stage's
// title and goal, and the clear panel with its stamp and next-stage button.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller its panels, closed.
void BuildPanels(engine::Scene& scene, engine::Transform& canvas, Game& game);

}  // namespace scene::build
