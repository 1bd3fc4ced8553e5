// The debug menu beside the settings panel: wiping progress is about progress only (the player's
// settings stay), and the menu's speed does not run the game under the panel.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>

#include "debug_menu/debug_menu_fixture.h"
#include "engine/ui/text.h"
#include "engine/input/input.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/game_scene.h"

namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SettingsAcrossReset : public debug_menu_tests::DebugMenuScene {
protected:
    ~SettingsAcrossReset() override {
        GameObjects::PlayerSettings defaults;
        defaults.Apply();
    }
    std::filesystem::path DataDir() const { return engine::PlayerPrefs::FilePath().parent_path(); }

    // The factory, the settings UI and the debug overlay, as a development build's run has them.
    void LoadAll(int stageIndex) {
        engine::PlayerPrefs::SetString(
            "PermanentStore", nlohmann::json{{"stageIndex", stageIndex}, {"stageIsInitialized", false}}.dump());
        Scene().SetBuilder([this](engine::Scene& s) {
            scene::BuildGameScene(s, settings.get());
            app::BuildDebugMenu(s, true);
        });
        Scene().Load();
        harness.AdvanceFrames(1);
    }
    GameObjects::SettingsPanel& Panel() {
        std::vector<GameObjects::SettingsPanel*> panels;
        for (engine::GameObject* root : Scene().Roots()) root->GetComponentsInChildren(panels, true);
        return *panels.front();
    }
    void TapPanelControl(const std::string& name) {
        for (const auto& [controlName, object] : Panel().Controls()) {
            if (controlName != name) continue;
            harness.Tap(harness.ViewportOf(*object));
            harness.AdvanceFrames(1);
            return;
        }
        ADD_FAILURE() << "no control " << name;
    }

    std::unique_ptr<GameObjects::PlayerSettings> settings = std::make_unique<GameObjects::PlayerSettings>();
};

TEST_F(SettingsAcrossReset, ResettingProgressKeepsSettingsJson) {
    settings->Open(DataDir());
    LoadAll(2);
    harness.AdvanceSeconds(1.0);
    harness.Tap(harness.ViewportOf(*Panel().gear));
    harness.AdvanceFrames(1);
    TapPanelControl("shakeToggle");
    TapPanelControl("soundDown");
    TapPanelControl("close");
    engine::PlayerPrefs::Save();
    const std::filesystem::path file = DataDir() / GameObjects::PlayerSettings::FILE_NAME;
    const std::string before = ReadAll(file);
    ASSERT_NE(before.find("\"shake\": false"), std::string::npos) << before;

    OpenMenu();
    Press("Reset progress");
    harness.AdvanceFrames(2);
    engine::PlayerPrefs::Save();
    ASSERT_EQ(Store().stageIndex, 0) << "progress is wiped";
    EXPECT_EQ(ReadAll(file), before) << "settings.json is not touched";

    // The next start reads the settings as they were, and the reloaded panel shows them.
    GameObjects::PlayerSettings next;
    next.Open(DataDir());
    EXPECT_FALSE(next.Values().shake);
    EXPECT_FLOAT_EQ(next.Values().soundVolume, 0.9f);
    harness.Tap(harness.ViewportOf(*Panel().gear));
    harness.AdvanceFrames(1);
    EXPECT_EQ(Panel().shake.text->text, "Off");
}

// The panels that stop the game, each opened and closed as a player does it.
class PanelUnderTheMenu;
struct StoppingPanel {
    const char* name;
    void (PanelUnderTheMenu::*open)();
    void (PanelUnderTheMenu::*close)();
    bool (PanelUnderTheMenu::*isOpen)();
};

class PanelUnderTheMenu : public SettingsAcrossReset, public ::testing::WithParamInterface<StoppingPanel> {
public:
    void TapGear() {
        harness.Tap(harness.ViewportOf(*Panel().gear));
        harness.AdvanceFrames(1);
    }
    void TapClose() { TapPanelControl("close"); }
    bool SettingsOpen() { return Panel().IsOpen(); }
    void PressEscape() {
        harness.FrameWith([](engine::Input& in) { in.KeyDown(engine::Key::Escape); });
        harness.FrameWith([](engine::Input& in) { in.KeyUp(engine::Key::Escape); });
    }
    bool PauseOpen() {
        const auto* pause = Scene().FindObjectOfType<GameObjects::PausePanel>();
        return pause && pause->IsOpen();
    }
};

// The debug menu opened over the panel and closed at another speed: the game stays stopped under
// the panel, and runs at the menu's speed once the panel closes.
TEST_P(PanelUnderTheMenu, KeepsTheGameStoppedAndResumesAtTheMenusSpeed) {
    const StoppingPanel& panel = GetParam();
    LoadAll(2);
    harness.AdvanceSeconds(1.0);
    (this->*panel.open)();
    ASSERT_TRUE((this->*panel.isOpen)());
    OpenMenu();
    Slide("Speed", 0.5f);
    const float chosen = Menu().timeScale;
    Press("Close");
    ASSERT_FALSE(Menu().IsOpen());
    const double frozen = Scene().GetTime().time;
    harness.AdvanceSeconds(1.0);
    EXPECT_EQ(Scene().GetTime().time, frozen) << "the game ran under the panel";

    (this->*panel.close)();
    ASSERT_FALSE((this->*panel.isOpen)());
    EXPECT_EQ(Scene().GetTime().timeScale, chosen) << "closing the panel lost the speed chosen in the menu";
    const double before = Scene().GetTime().time;
    harness.AdvanceSeconds(1.0);
    EXPECT_NEAR(Scene().GetTime().time - before, chosen, 0.1);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PanelUnderTheMenu,
    ::testing::Values(
        StoppingPanel{"settings", &PanelUnderTheMenu::TapGear, &PanelUnderTheMenu::TapClose,
                      &PanelUnderTheMenu::SettingsOpen},
        StoppingPanel{"pause", &PanelUnderTheMenu::PressEscape, &PanelUnderTheMenu::PressEscape,
                      &PanelUnderTheMenu::PauseOpen}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
