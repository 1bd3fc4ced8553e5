#pragma once
// The screen panels that frame a stage: the make-pizza panel, the start panel with the stage's
// title and goal, and the clear panel with its stamp and next-stage button.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene {
class StageTitleTexts;
}

namespace scene::build {

// Gives the controller its panels, closed. Each panel's title has one card per stage of
// `stageCount` (at least one).
void BuildPanels(engine::Scene& scene, engine::Transform& canvas, Game& game, const StageTitleTexts& texts,
                 int stageCount);

}  // namespace scene::build
