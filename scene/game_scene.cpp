#include "scene/game_scene.h"

#include "engine/scene/scene.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/hud/settings_panel.h"
#include "scene/build/settings.h"
#include "scene/factory_scene.h"

namespace scene {

void BuildGameScene(engine::Scene& scene, GameObjects::PlayerSettings* settings) {
    BuildFactoryScene(scene);
    GameObjects::SettingsPanel& panel = build::BuildSettingsPanel(scene, settings);
    // Both panels belong to this load of the scene, so the reference dies with the button.
    if (auto* pause = scene.FindObjectOfType<GameObjects::PausePanel>()) {
        pause->onSettings = [&panel] { panel.Open(); };
        pause->covered = [&panel] { return panel.IsOpen(); };
    }
}

}  // namespace scene
