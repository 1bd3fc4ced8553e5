#pragma once
// The gear button and the settings panel it opens, on a canvas of their own over the game's panels
// (and under the debug overlay). Built into every load of the factory scene by the application,
// which owns the settings: they outlive the scene. @warning `settings` must outlive the scene's load.
namespace engine {
class Scene;
}
namespace GameObjects {
class PlayerSettings;
class SettingsPanel;
}  // namespace GameObjects

namespace scene::build {

GameObjects::SettingsPanel& BuildSettingsPanel(engine::Scene& scene, GameObjects::PlayerSettings* settings);

}  // namespace scene::build
