/*
 * Builds the in-game screen canvas in code: a joystick plus make-pizza, start and clear panels,
 * all created as objects under one canvas. Small helpers each create an object, position it and
 * attach an image, text or button, and the panel builders nest them by passing a parent transform
 * down. Each builder then stores the component it made in the Game object, or in the player's
 * movement for the joystick, so that gameplay code can reach it. The three panels are left
 * inactive once built. Button listeners hold engine references that they test before use.
 */
#include "scene/ui_panels.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/platform/number_format.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/game_clear_panel.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/hud/stage_title.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/scaling_button.h"
#include "scene/palette.h"

namespace scene {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector2;
namespace pal = scene::palette;

namespace {

// What each stage's title card says: a name and one line on what the stage is about.
struct StageCard {
    // Doubles as the name of the scene object that holds this stage's texts.
    const char* name;
    const char* line;
};
// The order is the stage order: entries are appended to the title's stage list as they stand here,
// and the first one also receives the flour goal row.
constexpr StageCard STAGE_CARDS[] = {
    {"Stage 1", "Harvest wheat, build the mill and sell 3 flour at the pizza shop."},
    {"Stage 2", "Bake your first pizzas: plain and tomato."},
    {"Stage 3", "Cheese joins the menu, and a tractor joins the farm."},
    {"Stage 4", "Salami! A minecart hauls the wheat to the mill."},
    {"Stage 5", "All four factories, a worker and a bike."},
    {"Stage 6", "Onions and paprika: the veggie pizza."},
    {"Stage 7", "The grand menu: every favourite at once."},
};
// Display names by pizza kind, as the master data introduces them stage by stage.
constexpr const char* PIZZA_NAMES[10] = {"Plain Pizza",  "Tomato Pizza", "Margherita",    "Salami Pizza",
                                         "Herb Pizza",   "Veggie Pizza", "House Special", "Chef's Choice",
                                         "Four Seasons", "Grand Royale"};

constexpr Vector2 CENTRE{0.5f, 0.5f};

// `at` is a fraction of the parent, with y = 1 at the top and y = 0 at the bottom, and `offset`
// moves the element from there. So {0.5, 1.0} with {0, -40} lies 40 units down from the top
// centre.
GameObject& Element(Scene& scene, const std::string& name, Transform& parent, Vector2 at, Vector2 size,
                    Vector2 offset = {}) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<engine::RectTransform>().Place(at, size, offset);
    return go;
}

// A radius of half the side turns a square into a disc, as the joystick does with 300 and 150; a
// radius of 0 leaves the corners square.
engine::Image& Panel(GameObject& go, engine::Color color, float radius, bool shadow = false) {
    auto& image = go.AddComponent<engine::Image>();
    image.color = color;
    image.cornerRadius = radius;
    image.shadow = shadow;
    return image;
}

// Returns the text component so that callers can set what the parameters leave out, such as
// alignment or the outline effect.
engine::Text& Label(Scene& scene, const std::string& name, Transform& parent, Vector2 at, Vector2 size, Vector2 offset,
                    std::string text, float fontSize, engine::Color color, bool bold = true) {
    GameObject& go = Element(scene, name, parent, at, size, offset);
    auto& label = go.AddComponent<engine::Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

GameObject& FullScreen(Scene& scene, const std::string& name, Transform& parent) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.AddComponent<engine::RectTransform>().Stretch();
    return go;
}

// Runs once for the start card and once for the clear card, so each has its own title component
// and its own set of rows.
GameObjects::StageTitle& BuildStageTitle(Scene& scene, Transform& card) {
    GameObject& root = FullScreen(scene, "Stage Title", card);
    auto& title = root.AddComponent<GameObjects::StageTitle>();
    for (const StageCard& stage : STAGE_CARDS) {
        // Every stage's object takes the same place on the card, so their texts overlap unless
        // just one is active.
        GameObject& name = Element(scene, stage.name, root.transform(), {0.5f, 1.0f}, {800, 300}, {0, -40});
        Label(scene, "Name", name.transform(), {0.5f, 1.0f}, {800, 130}, {0, 0}, stage.name, 96, pal::UI_ACCENT);
        // The offset of -130 equals the height of the name above it, so a taller name needs a
        // larger offset here.
        Label(scene, "Line", name.transform(), {0.5f, 1.0f}, {760, 150}, {0, -130}, stage.line, 42, pal::UI_INK, false);
        title.stageNames.emplace_back(name);
    }
    // Parented to the first stage's object rather than to the sales rows, since stage 1 asks for
    // flour, not pizzas. The loop above must have run first, or the list would have no front
    // element.
    GameObject& flourGoal =
        Element(scene, "Flour Goal", title.stageNames.front()->transform(), {0.5f, 1.0f}, {740, 96}, {0, -330});
    Panel(flourGoal, pal::UI_GOAL_ROW, 30);
    Label(scene, "Name", flourGoal.transform(), {0.0f, 0.5f}, {460, 90}, {40, 0}, "Flour", 44, pal::UI_INK).alignment =
        engine::TextAlign::Left;
    // The count comes from the game's constant, but the stage 1 sentence in STAGE_CARDS spells its
    // number out, so change both together.
    Label(scene, "Count", flourGoal.transform(), {1.0f, 0.5f}, {220, 90}, {-40, 0},
          engine::NumberFormat::Grouped(Game::REQUIRED_FLOUR_COUNT_IN_STAGE_1), 54, pal::UI_ACCENT)
        .alignment = engine::TextAlign::Right;
    GameObject& header = Element(scene, "Sales Goal Header", root.transform(), {0.5f, 1.0f}, {700, 70}, {0, -350});
    Label(scene, "Text", header.transform(), CENTRE, {700, 70}, {}, "Sales goal", 48, pal::UI_INK);
    title.salesGoalHeader = header;

    GameObject& rows = Element(scene, "Sales Goal Rows", root.transform(), {0.5f, 1.0f}, {760, 480}, {0, -430});
    // Rows are 96 high with 14 between them: four take 4 * 96 + 3 * 14 = 426 of the 480 available,
    // while five would take 536.
    rows.AddComponent<engine::VerticalLayout>().spacing = 14.0f;
    // The bound must match the length of PIZZA_NAMES. Each pass appends one entry to each of the
    // four lists, so index p means the same pizza kind in all of them.
    for (int p = 0; p < 10; ++p) {
        GameObject& frame = Element(scene, fmt::format("Goal {}", p), rows.transform(), {0.5f, 1.0f}, {740, 96});
        Panel(frame, pal::UI_GOAL_ROW, 30);
        title.salesGoalNames.emplace_back(&Label(scene, "Name", frame.transform(), {0.0f, 0.5f}, {460, 90}, {40, 0},
                                                 PIZZA_NAMES[p], 44, pal::UI_INK));
        title.salesGoalNames.back()->alignment = engine::TextAlign::Left;
        title.salesGoalTexts.emplace_back(
            &Label(scene, "Count", frame.transform(), {1.0f, 0.5f}, {220, 90}, {-40, 0}, "0", 54, pal::UI_ACCENT));
        title.salesGoalTexts.back()->alignment = engine::TextAlign::Right;
        // Rows start hidden with a count of "0"; the frame is kept in the list so that a row can
        // be shown as a whole.
        frame.SetActive(false);
        title.salesGoalFrames.emplace_back(frame);
        title.names.emplace_back(PIZZA_NAMES[p]);
    }
    return title;
}

GameObject& Card(Scene& scene, Transform& parent, Vector2 size, Vector2 offset) {
    GameObject& card = Element(scene, "Card", parent, CENTRE, size, offset);
    Panel(card, pal::UI_CARD, 56, true);
    return card;
}

// A rounded button with a label; `onClick` runs when it is pressed and released.
engine::Button& TextButton(Scene& scene, Transform& parent, Vector2 at, Vector2 size, Vector2 offset, const char* text,
                           engine::Color color) {
    // The caption also names the object. Half the height as corner radius gives fully rounded
    // ends, for example 85 on a button 170 high.
    GameObject& go = Element(scene, text, parent, at, size, offset);
    Panel(go, color, size.y * 0.5f, true);
    Label(scene, "Text", go.transform(), CENTRE, size, {}, text, 56, engine::Color::White());
    // The button is returned without a listener; the caller adds its own.
    return go.AddComponent<engine::Button>();
}

void BuildStartPanel(Scene& scene, Transform& canvas, Game& game) {
    GameObject& panel = FullScreen(scene, "Game Start Panel", canvas);
    Panel(panel, pal::UI_DIM, 0);
    // A tap anywhere on the panel closes it and lets the player move.
    auto& tapAnywhere = panel.AddComponent<engine::Button>();
    // The button covers the whole screen, so the usual press feedback is neutralised: scale 1 and
    // a white tint keep the panel from shrinking or changing colour under a tap.
    tapAnywhere.pressedScale = 1.0f;
    tapAnywhere.pressedTint = engine::Color::White();
    engine::Ref<GameObject> panelRef(panel);
    tapAnywhere.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    GameObject& card = Card(scene, panel.transform(), {900, 1000}, {0, 160});
    auto& start = panel.AddComponent<GameObjects::GameStartPanel>();
    start.stageTitle = BuildStageTitle(scene, card.transform());
    Label(scene, "Controls", card.transform(), {0.5f, 0.0f}, {780, 90}, {0, 40}, "Drag anywhere on the screen to walk.",
          38, pal::UI_INK.WithAlpha(0.6f), false);
    // Placed on the panel, not the card, so it stands over the dimmed background, where the
    // outline helps the white text stay readable.
    auto& hint = Label(scene, "Tap To Start", panel.transform(), {0.5f, 0.0f}, {900, 120}, {0, 330}, "Tap to start", 64,
                       engine::Color::White());
    hint.effect = engine::TextEffect::Outline;
    panel.SetActive(false);
    game.gameStartPanel = start;
}

void BuildClearPanel(Scene& scene, Transform& canvas, Game& game) {
    GameObject& panel = FullScreen(scene, "Game Clear Panel", canvas);
    Panel(panel, pal::UI_DIM, 0);
    auto& clear = panel.AddComponent<GameObjects::GameClearPanel>();
    GameObject& card = Card(scene, panel.transform(), {900, 1040}, {0, 200});
    clear.stageTitle = BuildStageTitle(scene, card.transform());

    GameObject& stamp = Element(scene, "Stamp", card.transform(), {0.5f, 0.0f}, {520, 170}, {0, 120});
    // Turns the stamp by 8 degrees; its label is a child and tilts with it.
    stamp.transform().SetLocalRotation(engine::Quaternion::AngleAxis(-8.0f, engine::Vector3::Forward()));
    Panel(stamp, pal::UI_ACCENT, 40, true);
    Label(scene, "Text", stamp.transform(), CENTRE, {520, 170}, {}, "CLEAR!", 110, engine::Color::White());
    clear.stamp = stamp;

    // The next-stage button sits in the lower half, under the card.
    engine::Button& next =
        TextButton(scene, panel.transform(), {0.5f, 0.0f}, {620, 170}, {0, 330}, "Next stage", pal::UI_BUTTON);
    clear.nextStageButton = &next.gameObject().AddComponent<GameObjects::ScalingButton>();
    // Unlike the other two panels, a click here does not hide the panel directly but is passed to
    // the panel component, which decides what happens next.
    engine::Ref<GameObjects::GameClearPanel> clearRef(clear);
    next.AddListener([clearRef] {
        if (clearRef) clearRef->OnClickNextStageButton();
    });
    panel.SetActive(false);
    game.gameClearPanel = clear;
}

// Has no dimming image behind it, unlike the start and clear panels, just a banner and a button
// that hides the panel.
void BuildMakePizzaPanel(Scene& scene, Transform& canvas, Game& game) {
    GameObject& panel = FullScreen(scene, "Make Pizza Panel", canvas);
    auto& makePizza = panel.AddComponent<GameObjects::MakePizzaPanel>();
    GameObject& banner = Element(scene, "Banner", panel.transform(), {0.5f, 1.0f}, {900, 220}, {0, -260});
    Panel(banner, pal::UI_CARD, 56, true);
    Label(scene, "Title", banner.transform(), CENTRE, {860, 200}, {}, "Pizza kitchen", 84, pal::UI_ACCENT);
    engine::Button& next =
        TextButton(scene, panel.transform(), {0.5f, 0.0f}, {620, 170}, {0, 330}, "To the factory", pal::UI_BUTTON);
    next.gameObject().AddComponent<GameObjects::ScalingButton>();
    engine::Ref<GameObject> panelRef(panel);
    next.AddListener([panelRef] {
        if (panelRef) panelRef->SetActive(false);
    });
    panel.SetActive(false);
    game.makePizzaPanel = makePizza;
}

void BuildJoystick(Scene& scene, Transform& canvas, Game& game) {
    GameObject& root = FullScreen(scene, "Joystick", canvas);
    auto& joystick = root.AddComponent<GameObjects::Joystick>();
    // A point of zero size that both ring and knob are centred on, so moving the container moves
    // the whole stick while the knob can still shift inside the ring.
    GameObject& container = Element(scene, "Container", root.transform(), CENTRE, {0, 0});
    GameObject& ring = Element(scene, "Ring", container.transform(), CENTRE, {300, 300});
    auto& ringImage = Panel(ring, engine::Color::Hex(0xFFFFFF, 0.35f), 150);
    // Neither image takes part in raycasts, so the stick's own graphics cannot catch a touch meant
    // for something else.
    ringImage.raycastTarget = false;
    GameObject& knob = Element(scene, "Knob", container.transform(), CENTRE, {130, 130});
    auto& knobImage = Panel(knob, engine::Color::Hex(0xFFFFFF, 0.85f), 65, true);
    knobImage.raycastTarget = false;
    joystick.outerImage = ringImage;
    joystick.innerImage = knobImage;
    joystick.container = container.GetComponent<engine::RectTransform>();
    // The player's movement must already be set in the game when the UI is built; if it is null
    // the step is skipped, and nothing later in this build links the joystick.
    if (game.playerMove) game.playerMove->joystick = joystick;
}

}  // namespace

void BuildScreenUi(Scene& scene, Game& game) {
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<engine::Canvas>();
    Transform& canvas = canvasObject.transform();
    // The call order is also the sibling order under the canvas: the joystick comes first and the
    // full-screen panels follow it.
    BuildJoystick(scene, canvas, game);
    BuildMakePizzaPanel(scene, canvas, game);
    BuildStartPanel(scene, canvas, game);
    BuildClearPanel(scene, canvas, game);
}

}  // namespace scene
