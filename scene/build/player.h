#pragma once
// The player: the body that walks the field, a model per grade, the backpack, and the cameras and
// clear effects that go with it.
namespace engine {
class Scene;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the player's movement.
void BuildPlayer(engine::Scene& scene, Game& game);
// Gives the controller the main camera, following the player, and the facility-focus camera.
// @warning needs BuildPlayer first.
void BuildPlayerCameras(engine::Scene& scene, Game& game);
// The stage-clear confetti rides with the player, switched off until a stage is cleared.
// @warning needs BuildPlayer first.
void BuildClearEffects(engine::Scene& scene, Game& game);

}  // namespace scene::build
