#pragma once
// The real factory scene with the gear and the settings panel as the application builds them,
// headless, and the player's settings kept in the harness's data folder. The panel is driven
// by taps on the positions of its controls, as a player's finger or a --control client does.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/prefs/player_prefs.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/game_scene.h"
#include "support/factory_scene_harness.h"

namespace settings_tests {

class SettingsScene : public ::testing::Test {
protected:
    SettingsScene() { settings->Open(DataDir()); }
    ~SettingsScene() override {
        // The audio and shake settings are process-wide: the next test starts from the defaults.
        GameObjects::PlayerSettings defaults;
        defaults.Apply();
    }

    std::filesystem::path DataDir() const { return engine::PlayerPrefs::FilePath().parent_path(); }
    std::filesystem::path SettingsFile() const { return DataDir() / GameObjects::PlayerSettings::FILE_NAME; }

    // Builds the game's scene, as a run has it, and runs the first frame.
    void Load() {
        harness.GetScene().SetBuilder([this](engine::Scene& s) {
            scene::BuildGameScene(s, settings.get());
        });
        harness.GetScene().Load();
        harness.AdvanceFrames(1);
    }

    GameObjects::SettingsPanel& Panel() {
        std::vector<GameObjects::SettingsPanel*> panels;
        for (engine::GameObject* root : harness.GetScene().Roots()) root->GetComponentsInChildren(panels, true);
        EXPECT_EQ(panels.size(), 1u);
        return *panels.front();
    }
    void TapGear() {
        harness.Tap(harness.ViewportOf(*Panel().gear));
        harness.AdvanceFrames(1);
    }
    engine::Vector2 Control(const std::string& name) {
        for (const auto& [controlName, object] : Panel().Controls()) {
            if (controlName == name) return harness.ViewportOf(*object);
        }
        ADD_FAILURE() << "no control " << name << " shown";
        return {};
    }
    bool Shown(const std::string& name) {
        for (const auto& [controlName, object] : Panel().Controls()) {
            if (controlName == name) return true;
        }
        return false;
    }
    void TapControl(const std::string& name) {
        harness.Tap(Control(name));
        harness.AdvanceFrames(1);
    }

    testing_support::FactorySceneHarness harness;
    // The application's settings outlive its scene's loads.
    std::unique_ptr<GameObjects::PlayerSettings> settings = std::make_unique<GameObjects::PlayerSettings>();
};

}  // namespace settings_tests
