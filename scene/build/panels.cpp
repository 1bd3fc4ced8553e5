/*
 * Builds the game's three full-screen panels: the pizza mini-game, the stage start and the stage
 * clear. Each is put together under the canvas, switched off, and stored in `Game`, which is how
 * other code reaches it. The start and clear panels each get their own copy of the stage title,
 * with one card per stage and one goal row per pizza kind. Texts are mostly set by string key
 * rather than as finished words. Button callbacks hold a `Ref` and test it before use, since the
 * button outlives the building function's local references.
 */
#include "scene/build/panels.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/item_type.h"
#include "engine/audio/audio.h"
#include "engine/resources/strings.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/stage_title.h"
#include "game_objects/view/confirm_key.h"
#include "game_objects/view/scaling_button.h"
#include "game_objects/view/screen_layout.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/stage_title_texts.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// A goal row: a rounded frame with the item's name on the left and the count on the right.
struct GoalRow {
    // Plain pointers to objects that belong to the scene, used only while building; whatever is
    // needed later is handed on to the `StageTitle` lists.
    GameObject* frame = nullptr;
    engine::Text* name = nullptr;
    engine::Text* count = nullptr;
};

// The name is a string key with arguments, while the count is set as finished text, so the caller
// formats the number. The label starts empty because `SetKey` supplies its words.
GoalRow BuildGoalRow(Scene& scene, const std::string& objectName, Transform& parent, const lay::UiPlace& place,
                     const TextKey& name, const std::string& count) {
    GoalRow row;
    row.frame = &Element(scene, objectName, parent, place);
    Panel(*row.frame, pal::UI_GOAL_ROW, lay::GOAL_ROW_CORNER_RADIUS);
    row.name = &Label(scene, "Name", row.frame->transform(), lay::GOAL_ROW_NAME, "", lay::GOAL_ROW_NAME_FONT_SIZE,
                      pal::UI_INK);
    row.name->SetKey(name.key, name.args);
    row.name->alignment = engine::TextAlign::Left;
    row.count = &Label(scene, "Count", row.frame->transform(), lay::GOAL_ROW_COUNT, count,
                       lay::GOAL_ROW_COUNT_FONT_SIZE, pal::UI_ACCENT);
    row.count->alignment = engine::TextAlign::Right;
    return row;
}

// Builds a title that can show any stage, with all cards and rows made up front, and leaves the
// choice between them to `StageTitle`. It is called once for each panel that has a title, so the
// two never share objects.
GameObjects::StageTitle& BuildStageTitle(Scene& scene, Transform& card, const StageTitleTexts& texts, int stageCount) {
    GameObject& root = FullScreen(scene, "Stage Title", card);
    auto& title = root.AddComponent<GameObjects::StageTitle>();
    // The controller reads a stage's title by stage index, so every stage has one, and the first
    // stage's carries the flour goal.
    for (int stage = 0; stage < std::max(stageCount, 1); ++stage) {
        // At least one card is made even when `stageCount` is 0, because the flour goal below is
        // attached to `stageNames.front()`, which would be invalid on an empty list. All the cards
        // lie on the same place.
        const StageCard stageCard = texts.CardOfStage(stage);
        GameObject& name = Element(scene, stageCard.name, root.transform(), lay::STAGE_CARD);
        TextKey nameKey = texts.CardNameKey(stage);
        TextKey lineKey = texts.CardLineKey(stage);
        Label(scene, "Name", name.transform(), lay::STAGE_CARD_NAME, "", lay::STAGE_CARD_NAME_FONT_SIZE, pal::UI_ACCENT)
            .SetKey(std::move(nameKey.key), std::move(nameKey.args));
        Label(scene, "Line", name.transform(), lay::STAGE_CARD_LINE, "", lay::STAGE_CARD_LINE_FONT_SIZE, pal::UI_INK,
              false)
            .SetKey(std::move(lineKey.key), std::move(lineKey.args));
        title.stageNames.emplace_back(name);
    }
    // A child of the first stage's card, so it is shown and hidden together with that card and
    // needs no switch of its own.
    BuildGoalRow(scene, "Flour Goal", title.stageNames.front()->transform(), lay::FLOUR_GOAL_ROW, {"stageTitle.flour", {}},
                 engine::Strings::GroupNumber(Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1));
    GameObject& header = Element(scene, "Sales Goal Header", root.transform(), lay::SALES_GOAL_HEADER);
    Label(scene, "Text", header.transform(), {lay::CENTRE, lay::SALES_GOAL_HEADER.size, {}}, "",
          lay::SALES_GOAL_HEADER_FONT_SIZE, pal::UI_INK)
        .SetKey("stageTitle.salesGoal");
    title.salesGoalHeader = header;

    GameObject& rows = Element(scene, "Sales Goal Rows", root.transform(), lay::SALES_GOAL_ROWS);
    // Every row below is given the same place at the top; this layout is what stacks them.
    rows.AddComponent<engine::VerticalLayout>().spacing = lay::SALES_GOAL_ROW_SPACING;
    // One row per pizza kind, by pizza index; a stage shows the rows of its goal.
    for (int p = 0; p < ItemTypeExtension::PIZZA_TYPE_COUNT; ++p) {
        const TextKey pizzaName = texts.PizzaNameKey(p);
        const GoalRow row = BuildGoalRow(scene, fmt::format("Goal {}", p), rows.transform(),
                                         {lay::TOP, lay::GOAL_ROW_SIZE, {}}, pizzaName, "0");
        // The five lists filled in this loop run in parallel: entry `p` of each belongs to pizza
        // kind `p`. Add to all of them or to none, or names, counts and frames will no longer
        // match.
        title.salesGoalNames.emplace_back(row.name);
        title.salesGoalTexts.emplace_back(row.count);
        // Hidden from the start, so a kind outside the stage's goal does not appear with its "0".
        row.frame->SetActive(false);
        title.salesGoalFrames.emplace_back(*row.frame);
        title.names.push_back(pizzaName.key);
        title.nameArgs.push_back(pizzaName.args);
    }
    return title;
}

// The whole dimmed panel is the button, so the card needs none. Closing only hides the panel,
// which keeps it ready for the next stage.
void BuildStartPanel(Scene& scene, Transform& canvas, Game& game, const StageTitleTexts& texts, int stageCount) {
    GameObject& panel = FullScreen(scene, "Game Start Panel", canvas);
    Panel(panel, pal::UI_DIM, 0);
    // A tap anywhere on the panel closes it and lets the player move.
    auto& tapAnywhere = panel.AddComponent<engine::Button>();
    // Scale 1 and a white tint cancel the usual press effect; without them the entire screen would
    // shrink or darken under the finger.
    tapAnywhere.pressedScale = 1.0f;
    tapAnywhere.pressedTint = engine::Color::White();
    engine::Ref<GameObject> panelRef(panel);
    tapAnywhere.AddListener([panelRef] {
        engine::Audio::Play("button");
        if (panelRef) panelRef->SetActive(false);
    });
    panel.AddComponent<GameObjects::ConfirmKey>();
    GameObject& card = Card(scene, panel.transform(), lay::START_CARD);
    auto& start = panel.AddComponent<GameObjects::GameStartPanel>();
    start.stageTitle = BuildStageTitle(scene, card.transform(), texts, stageCount);
    Label(scene, "Controls", card.transform(), lay::START_CONTROLS_HINT, "", lay::START_CONTROLS_HINT_FONT_SIZE,
          pal::UI_HINT, false)
        .SetKey("startPanel.controls");
    // A child of the panel and not of the card, so it lies on the dimmed background, where white
    // with an outline stays readable.
    auto& hint = Label(scene, "Tap To Start", panel.transform(), lay::START_TAP_HINT, "",
                       lay::START_TAP_HINT_FONT_SIZE, engine::Color::White());
    hint.SetKey("startPanel.tapToStart");
    hint.effect = engine::TextEffect::Outline;
    panel.SetActive(false);
    game.gameStartPanel = start;
}

// The same title as on the start panel, with a tilted stamp and a button. Unlike the start panel,
// a tap outside the button does nothing here, as the panel itself has no `Button`.
void BuildClearPanel(Scene& scene, Transform& canvas, Game& game, const StageTitleTexts& texts, int stageCount) {
    GameObject& panel = FullScreen(scene, "Game Clear Panel", canvas);
    Panel(panel, pal::UI_DIM, 0);
    auto& clear = panel.AddComponent<GameObjects::GameClearPanel>();
    GameObject& card = Card(scene, panel.transform(), lay::CLEAR_CARD);
    clear.stageTitle = BuildStageTitle(scene, card.transform(), texts, stageCount);

    GameObject& stamp = Element(scene, "Stamp", card.transform(), lay::CLEAR_STAMP);
    // The turn is about the axis that points into the screen, so the stamp tilts within its plane,
    // and its text, being a child, tilts with it.
    stamp.transform().SetLocalRotation(
        engine::Quaternion::AngleAxis(lay::CLEAR_STAMP_TILT, engine::Vector3::Forward()));
    Panel(stamp, pal::UI_ACCENT, lay::CLEAR_STAMP_CORNER_RADIUS, true);
    Label(scene, "Text", stamp.transform(), {lay::CENTRE, lay::CLEAR_STAMP.size, {}}, "", lay::CLEAR_STAMP_FONT_SIZE,
          engine::Color::White())
        .SetKey("clearPanel.stamp");
    clear.stamp = stamp;

    engine::Button& next = TextButton(scene, panel.transform(), lay::PANEL_BUTTON, "Next stage", "clearPanel.nextStage",
                                       pal::UI_BUTTON);
    // The component is added to the button's own object and its pointer kept, so the panel holds
    // the `ScalingButton` and not the plain `Button`.
    clear.nextStageButton = &next.gameObject().AddComponent<GameObjects::ScalingButton>();
    next.gameObject().AddComponent<GameObjects::ConfirmKey>();
    engine::Ref<GameObjects::GameClearPanel> clearRef(clear);
    // The click goes to the panel's controller, which decides what follows; the callback does not
    // hide the panel itself.
    next.AddListener([clearRef] {
        if (clearRef) clearRef->OnClickNextStageButton();
    });
    panel.SetActive(false);
    game.gameClearPanel = clear;
}

// There is no dimming `Panel` on the root, as the kitchen has to stay visible behind the banner,
// hints and button. The kitchen itself is attached later by `ConnectKitchenToPanel`.
void BuildMakePizzaPanel(Scene& scene, Transform& canvas, Game& game) {
    GameObject& panel = FullScreen(scene, "Make Pizza Panel", canvas);
    auto& makePizza = panel.AddComponent<GameObjects::MakePizzaPanel>();
    GameObject& banner = Element(scene, "Banner", panel.transform(), lay::KITCHEN_BANNER);
    Panel(banner, pal::UI_CARD, lay::CARD_CORNER_RADIUS, true);
    // Listed on the screen so that nothing is laid over it; while it shows, the kitchen's cameras
    // look away from the field, whose balloons would float over the kitchen.
    auto& bannerPlace = banner.AddComponent<GameObjects::ScreenElement>();
    bannerPlace.owner = "kitchenBanner";
    bannerPlace.hidesWorld = true;
    Label(scene, "Title", banner.transform(), {lay::CENTRE, lay::KITCHEN_BANNER_TITLE_SIZE, {}}, "",
          lay::KITCHEN_BANNER_FONT_SIZE, pal::UI_ACCENT)
        .SetKey("kitchen.title");
    static constexpr const char* HINTS[4] = {"kitchen.hintRoll", "kitchen.hintToppings", "kitchen.hintReady",
                                             "kitchen.hintBaking"};
    // The loop runs over the panel's `hints`, so that array must not be longer than the four keys
    // in `HINTS`. All hints share one place and start hidden, so just one should be shown at a
    // time.
    for (size_t i = 0; i < makePizza.hints.size(); ++i) {
        engine::Text& hint = Label(scene, fmt::format("Hint {}", i + 1), panel.transform(), lay::KITCHEN_HINT,
                                   "", lay::KITCHEN_HINT_FONT_SIZE, engine::Color::White());
        hint.SetKey(HINTS[i]);
        hint.effect = engine::TextEffect::Outline;
        hint.gameObject().SetActive(false);
        makePizza.hints[i] = hint.gameObject();
    }
    // Shown by the kitchen once the pizza is baked.
    engine::Button& next = TextButton(scene, panel.transform(), lay::PANEL_BUTTON, "To the factory", "kitchen.toFactory",
                                       pal::UI_BUTTON);
    next.gameObject().AddComponent<GameObjects::ScalingButton>();
    next.gameObject().AddComponent<GameObjects::ConfirmKey>();
    engine::Ref<GameObject> panelRef(panel);
    // Closing the panel is all the button does; the kitchen is switched along with the panel.
    next.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    next.gameObject().SetActive(false);
    makePizza.nextButton = next.gameObject();
    panel.SetActive(false);
    // Stored as the component, because `ConnectKitchenToPanel` needs its `hints` and `nextButton`.
    game.makePizzaPanel = makePizza;
}

}  // namespace

// Must run before `ConnectKitchenToPanel`, which relies on `game.makePizzaPanel`. All three panels
// are left hidden, so nothing shows until one is switched on.
void BuildPanels(Scene& scene, Transform& canvas, Game& game, const StageTitleTexts& texts, int stageCount) {
    BuildMakePizzaPanel(scene, canvas, game);
    BuildStartPanel(scene, canvas, game, texts, stageCount);
    BuildClearPanel(scene, canvas, game, texts, stageCount);
}

}  // namespace scene::build
