#pragma once
// The pause panel over everything else on the screen, opened by Escape or a gamepad's start button
// while the stage is being played or the kitchen is open.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;
namespace GameObjects {
class PausePanel;
}

namespace scene::build {

// @warning needs BuildPlayer and BuildPanels first: the panel holds the baker and stays shut
// while the start or clear panel is open. Build it last under the canvas so that it is drawn on top.
GameObjects::PausePanel& BuildPausePanel(engine::Scene& scene, engine::Transform& canvas, Game& game);

}  // namespace scene::build
