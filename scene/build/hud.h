#pragma once
// What stays on screen while playing: the joystick that shows where a drag began, and the
// first stage's tutorial.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Hands the joystick to the player's movement. @warning needs BuildPlayer first.
void BuildHud(engine::Scene& scene, engine::Transform& canvas, Game& game);
void BuildTutorial(engine::Scene& scene);

}  // namespace scene::build
