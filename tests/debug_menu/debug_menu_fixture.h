#pragma once
// The real factory scene with the development overlay as a development build has it, headless;
// the menu is opened, slid and pressed through injected pointer input on the positions its
// window reports.
#include <gtest/gtest.h>

#include "app/debug_menu_setup.h"
#include "app/run_state.h"
#include "debug_menu/debug_button.h"
#include "debug_menu/debug_timer.h"
#include "debug_menu/menu.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/imgui_overlay.h"
#include "engine/ui/text.h"
#include "core/helper.h"
#include "game_objects/player/player.h"
#include "scene/factory_scene.h"
#include "store/permanent_store.h"
#include "support/factory_scene_harness.h"

namespace debug_menu_tests {

class DebugMenuScene : public ::testing::Test {
protected:
    DebugMenuScene() { app::AddDebugOverlay(Scene()); }

    void Load(bool developmentBuild = true) {
        Scene().SetBuilder([developmentBuild](engine::Scene& s) {
            scene::BuildFactoryScene(s);
            app::BuildDebugMenu(s, developmentBuild);
        });
        Scene().Load();
        harness.AdvanceFrames(1);
    }
    void LoadAtStage(int stageIndex) {
        engine::PlayerPrefs::SetString(
            "PermanentStore", nlohmann::json{{"stageIndex", stageIndex}, {"stageIsInitialized", false}}.dump());
        Load();
    }

    // Through the opening as a player does it (see FactorySceneHarness::StartStage).
    void StartStage(int stageIndex) {
        LoadAtStage(stageIndex);
        harness.PassOpening();
    }

    engine::Scene& Scene() { return harness.GetScene(); }
    DebugMenu::DebugButton& Button() { return *Scene().FindObjectOfType<DebugMenu::DebugButton>(); }
    DebugMenu::Menu& Menu() { return *Button().menu; }
    DebugMenu::DebugTimer& Timer() { return *Menu().debugTimer; }
    GameObjects::Player& Player() { return *harness.GetPlayer().GetComponent<GameObjects::Player>(); }
    Store::PermanentStore& Store() { return Store::PermanentStore::Instance(); }

    void TapDebugButton() { harness.Tap(harness.ViewportOf(Button().gameObject())); }
    // Opens the menu and lets the window draw once, so its controls have positions.
    void OpenMenu() {
        TapDebugButton();
        harness.AdvanceFrames(1);
        ASSERT_TRUE(Menu().IsOpen());
    }
    engine::Vector2 Control(const std::string& label) {
        const auto& controls = Menu().ControlPositions();
        const auto it = controls.find(label);
        EXPECT_NE(it, controls.end()) << "no control " << label;
        return it == controls.end() ? engine::Vector2{} : it->second;
    }
    void Press(const std::string& label) {
        harness.Tap(Control(label));
        harness.AdvanceFrames(1);
    }
    // A press on a slider `t` of the way along it (0 the left end, 1 the right), and the release.
    // The window draws its sliders half the screen wide.
    void Slide(const std::string& label, float t) {
        constexpr float HALF_WIDTH = 0.245f;
        const engine::Vector2 centre = Control(label);
        harness.Tap({centre.x + HALF_WIDTH * (2.0f * t - 1.0f), centre.y});
        harness.AdvanceFrames(1);
    }

    testing_support::FactorySceneHarness harness;
};

}  // namespace debug_menu_tests
