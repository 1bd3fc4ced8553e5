/*
 * Builds the pause overlay as a small tree: a root that carries the PausePanel component, a dimmed
 * full-screen child, and a card with a title, a hint and two buttons. The objects come first, then
 * the component gets references to the ones it works with, and last a predicate that tells whether
 * it may open. Clicks travel back to the component through references that are tested at the
 * moment of the click.
 */
#include "scene/build/pause.h"

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/pause_panel.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/scaling_button.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

GameObjects::PausePanel& BuildPausePanel(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject& root = FullScreen(scene, "Pause", canvas);
    // The component sits on the root, not on the dimmed child, so switching that child off leaves
    // the component's own object active.
    auto& pause = root.AddComponent<GameObjects::PausePanel>();

    GameObject& panel = FullScreen(scene, "Pause Panel", root.transform());
    Panel(panel, pal::UI_DIM, 0);
    // The dimmed screen takes every press, so nothing under it (the joystick, the kitchen) starts.
    auto& blocker = panel.AddComponent<engine::Button>();
    // A scale of 1 and a white tint are neutral: a press on the backdrop is taken without the
    // whole screen shrinking or changing colour.
    blocker.pressedScale = 1.0f;
    blocker.pressedTint = engine::Color::White();

    GameObject& card = Card(scene, panel.transform(), lay::PAUSE_CARD);
    Label(scene, "Title", card.transform(), lay::PAUSE_TITLE, "", lay::PAUSE_TITLE_FONT_SIZE, pal::UI_ACCENT)
        .SetKey("pausePanel.title");
    Label(scene, "Hint", card.transform(), lay::PAUSE_HINT, "", lay::PAUSE_HINT_FONT_SIZE, pal::UI_HINT, false)
        .SetKey("pausePanel.hint");

    engine::Ref<GameObjects::PausePanel> pauseRef(pause);
    engine::Button& resume =
        TextButton(scene, card.transform(), lay::PAUSE_RESUME_BUTTON, "Resume", "pausePanel.resume", pal::UI_BUTTON);
    resume.gameObject().AddComponent<GameObjects::ScalingButton>();
    // The listener keeps its own copy of the reference, because it runs long after this function
    // has returned.
    resume.AddListener([pauseRef] {
        if (pauseRef) pauseRef->OnClickResume();
    });
    engine::Button& settings =
        TextButton(scene, card.transform(), lay::PAUSE_SETTINGS_BUTTON, "Settings", "pausePanel.settings", pal::UI_INK);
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
    // Evaluated at each call, not at build time. With the start panel open the result is false;
    // with both panels closed, or not set at all, it is true; with the controller gone it is
    // false.
    pause.canOpen = [gameRef] {
        if (!gameRef) return false;
        const auto open = [](const auto& p) { return p && p->IsOpen(); };
        return !open(gameRef->gameStartPanel) && !open(gameRef->gameClearPanel);
    };
    // Switched off last, once the card and its buttons are in place and wired.
    panel.SetActive(false);
    return pause;
}

}  // namespace scene::build
