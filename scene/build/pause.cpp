#include "scene/build/pause.h"

#include <string_view>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/view/scaling_button.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// Every text of the panel, by key, until the game's strings table carries them.
struct PanelText {
    std::string_view key;
    const char* english;
};
constexpr PanelText TEXTS[] = {
    {"pause.title", "Paused"},
    {"pause.hint", "Esc or Start to play on"},
    {"pause.resume", "Resume"},
    {"pause.settings", "Settings"},
};

const char* Text(std::string_view key) {
    for (const PanelText& t : TEXTS) {
        if (t.key == key) return t.english;
    }
    return "";
}

}  // namespace

GameObjects::PausePanel& BuildPausePanel(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject& root = FullScreen(scene, "Pause", canvas);
    auto& pause = root.AddComponent<GameObjects::PausePanel>();

    GameObject& panel = FullScreen(scene, "Pause Panel", root.transform());
    Panel(panel, pal::UI_DIM, 0);
    // The dimmed screen takes every press, so nothing under it (the joystick, the kitchen) starts.
    auto& blocker = panel.AddComponent<engine::Button>();
    blocker.pressedScale = 1.0f;
    blocker.pressedTint = engine::Color::White();

    GameObject& card = Card(scene, panel.transform(), lay::PAUSE_CARD);
    Label(scene, "Title", card.transform(), lay::PAUSE_TITLE, Text("pause.title"), lay::PAUSE_TITLE_FONT_SIZE,
          pal::UI_ACCENT);
    Label(scene, "Hint", card.transform(), lay::PAUSE_HINT, Text("pause.hint"), lay::PAUSE_HINT_FONT_SIZE,
          pal::UI_HINT, false);

    engine::Ref<GameObjects::PausePanel> pauseRef(pause);
    engine::Button& resume =
        TextButton(scene, card.transform(), lay::PAUSE_RESUME_BUTTON, Text("pause.resume"), pal::UI_BUTTON);
    resume.gameObject().AddComponent<GameObjects::ScalingButton>();
    resume.AddListener([pauseRef] {
        if (pauseRef) pauseRef->OnClickResume();
    });
    engine::Button& settings =
        TextButton(scene, card.transform(), lay::PAUSE_SETTINGS_BUTTON, Text("pause.settings"), pal::UI_INK);
    settings.AddListener([pauseRef] {
        if (pauseRef) pauseRef->OnClickSettings();
    });

    pause.panel = panel;
    pause.card = card.GetComponent<engine::RectTransform>();
    pause.cardHeight = lay::PAUSE_CARD.size.y;
    pause.settingsRowHeight = lay::PAUSE_SETTINGS_ROW_HEIGHT;
    pause.resumeButton = resume;
    pause.settingsButton = settings;
    pause.playerMove = game.playerMove;
    engine::Ref<Game> gameRef(game);
    pause.canOpen = [gameRef] {
        if (!gameRef) return false;
        const auto open = [](const auto& p) { return p && p->IsOpen(); };
        return !open(gameRef->gameStartPanel) && !open(gameRef->gameClearPanel);
    };
    panel.SetActive(false);
    return pause;
}

}  // namespace scene::build
