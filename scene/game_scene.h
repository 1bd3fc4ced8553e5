#pragma once
// The scene a run of the game plays: the factory, with the gear and the settings panel over it and
// the pause panel's settings button leading there. @warning `settings` must outlive the scene's load.
namespace engine {
class Scene;
}
namespace GameObjects {
class PlayerSettings;
}

namespace scene {

void BuildGameScene(engine::Scene& scene, GameObjects::PlayerSettings* settings);

}  // namespace scene
