/*
 * Builds the on-screen and world-space HUD objects and hands their components the references they
 * use at run time. The screen parts hang under the canvas passed in, while the two balloons carry
 * world canvases of their own and hang under the shop or an area. Icon and row lists are filled in
 * index order, so a pizza or topping index also picks its entry. The pizza shop, its counter area
 * and the player's movement have to exist before the builders that look them up. The stock panel
 * and the sales goal balloon are stored in the controller, whereas a contribution balloon is
 * returned to the caller.
 */
#include "scene/build/hud.h"

#include <fmt/format.h>

#include <cassert>
#include <string>

#include "core/item_type.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/vertical_layout.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/contribution_balloon.h"
#include "game_objects/hud/item_count_row.h"
#include "game_objects/hud/player_stock_panel.h"
#include "game_objects/hud/sales_goal_balloon.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/hud/tutorial.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/smooth_scaler.h"
#include "scene/build/item_icons.h"
#include "scene/build/place.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// One row of the stock panel: a container with the item's icon and its count.
GameObject& StockRow(engine::Scene& scene, engine::Transform& panel, const std::string& name, ItemType kind) {
    // The offset stays zero because the panel's vertical layout places the rows; the size alone
    // comes from here.
    GameObject& row = Element(scene, name, panel, {lay::TOP, lay::STOCK_ROW_SIZE, {}});
    // A corner radius of half the row's height rounds both ends into a pill. The background is no
    // raycast target, so a drag that starts on it is not caught here.
    Panel(row, pal::UI_STOCK_ROW, lay::STOCK_ROW_SIZE.y * 0.5f).raycastTarget = false;
    ItemIcon(scene, row.transform(), "Icon", lay::STOCK_ICON, kind);
    auto& count =
        Label(scene, "Count", row.transform(), lay::STOCK_COUNT, "0", lay::STOCK_COUNT_FONT_SIZE, pal::UI_INK);
    count.alignment = engine::TextAlign::Right;
    count.effectColor = pal::UI_STOCK_ROW;  // the halo of a count at zero, drawn without its pill
    return row;
}

}  // namespace

// Builds every permitted icon up front at one shared place, so showing another kind means
// switching objects rather than creating them. The parent's top edge is the origin, which lets
// balloons of different heights use the same rows.
GameObjects::ItemCountRow& BalloonRow(engine::Scene& scene, engine::Transform& balloon, int index,
                                      BalloonRowIcons icons) {
    // Offsets run downwards as negative y. Index 0 sits one padding below the top edge, and index
    // 2 sits one padding plus two row heights below it.
    const float top = -lay::BALLOON_PADDING - lay::BALLOON_ROW_HEIGHT * static_cast<float>(index);
    GameObject& row = Element(scene, fmt::format("Row {}", index + 1), balloon,
                              {lay::TOP, {lay::BALLOON_WIDTH, lay::BALLOON_ROW_HEIGHT}, {0, top}});
    auto& counts = row.AddComponent<GameObjects::ItemCountRow>();
    const lay::UiPlace icon{lay::LEFT, {lay::BALLOON_ICON_SIZE, lay::BALLOON_ICON_SIZE}, {28, 0}};
    // A kind left out keeps its reference unset, so whatever reads the row has to allow for a
    // missing icon.
    if (icons.wheat) counts.iconWheat = ItemIcon(scene, row.transform(), "Wheat", icon, ItemType::Wheat);
    if (icons.flour) counts.iconFlour = ItemIcon(scene, row.transform(), "Flour", icon, ItemType::Flour);
    // The flag is part of the loop condition, so the list ends up either empty or complete. Entry
    // i always stands for pizza index i, and skipping single kinds would shift the later ones.
    for (int pizza = 0; icons.pizzas && pizza < ItemTypeExtension::PIZZA_TYPE_COUNT; ++pizza) {
        counts.iconsPizza.emplace_back(
            &ItemIcon(scene, row.transform(), fmt::format("Pizza {}", pizza), icon, Game::ItemTypeOfPizzaIndex(pizza)));
    }
    for (int topping = 0; icons.toppings && topping < ItemTypeExtension::TOPPING_TYPE_COUNT; ++topping) {
        counts.iconsTopping.emplace_back(&ItemIcon(scene, row.transform(), fmt::format("Topping {}", topping), icon,
                                                   Game::ItemTypeOfTopingIndex(topping)));
    }
    // The text starts empty and is set through the row component. Its margin of 28 on the right
    // mirrors the icon's 28 on the left.
    auto& text = Label(scene, "Count", row.transform(), {lay::RIGHT, {170, lay::BALLOON_ROW_HEIGHT}, {-28, 0}}, "",
                       lay::BALLOON_COUNT_FONT_SIZE, pal::UI_INK);
    text.alignment = engine::TextAlign::Right;
    counts.countText = text;
    return counts;
}

// The joystick component sits on a full-screen root, while the ring and knob are only pictures
// under it. Both hang under one container, so moving that container carries the whole stick.
void BuildHud(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject& root = FullScreen(scene, "Joystick", canvas);
    auto& joystick = root.AddComponent<GameObjects::Joystick>();
    // A container of zero size is just a point: the ring and knob are centred on it, so its
    // position is the middle of the stick.
    GameObject& container = Element(scene, "Container", root.transform(), {lay::CENTRE, {0, 0}, {}});
    const float ring = lay::JOYSTICK_RING_DIAMETER;
    const float knob = lay::JOYSTICK_KNOB_DIAMETER;
    GameObject& ringObject = Element(scene, "Ring", container.transform(), {lay::CENTRE, {ring, ring}, {}});
    auto& ringImage = Panel(ringObject, pal::UI_JOYSTICK_RING, ring * 0.5f);
    ringImage.raycastTarget = false;
    // Created after the ring so that it is drawn over it; the order of creation is the order of
    // drawing, back to front.
    GameObject& knobObject = Element(scene, "Knob", container.transform(), {lay::CENTRE, {knob, knob}, {}});
    auto& knobImage = Panel(knobObject, pal::UI_JOYSTICK_KNOB, knob * 0.5f, true);
    knobImage.raycastTarget = false;
    joystick.outerImage = ringImage;
    joystick.innerImage = knobImage;
    joystick.container = container.GetComponent<engine::RectTransform>();
    // Without a player movement the stick is still built, but nothing gets linked to it and no
    // error is raised.
    if (game.playerMove) game.playerMove->joystick = joystick;
}

// Creates a row for every kind at once, whatever the player carries. The order of the calls below
// is the order of the column: wheat, flour, pizzas, then toppings.
void BuildStockPanel(engine::Scene& scene, engine::Transform& canvas, Game& game) {
    GameObject& root = Element(scene, "Player Stock Panel", canvas, lay::STOCK_PANEL);
    root.AddComponent<engine::VerticalLayout>().spacing = lay::STOCK_ROW_SPACING;
    auto& panel = root.AddComponent<GameObjects::PlayerStockPanel>();
    panel.emptyRowHeight = lay::STOCK_EMPTY_ROW_HEIGHT;
    panel.emptyRowAlpha = lay::STOCK_EMPTY_ROW_ALPHA;
    panel.wheatContainer = StockRow(scene, root.transform(), "Wheat", ItemType::Wheat);
    panel.flourContainer = StockRow(scene, root.transform(), "Flour", ItemType::Flour);
    // Entry i must hold the row of pizza index i, since the list keeps no item type of its own.
    // The toppings below follow the same rule.
    for (int pizza = 0; pizza < ItemTypeExtension::PIZZA_TYPE_COUNT; ++pizza) {
        panel.pizzaContainers.emplace_back(
            &StockRow(scene, root.transform(), fmt::format("Pizza {}", pizza), Game::ItemTypeOfPizzaIndex(pizza)));
    }
    for (int topping = 0; topping < ItemTypeExtension::TOPPING_TYPE_COUNT; ++topping) {
        panel.toppingContainers.emplace_back(&StockRow(scene, root.transform(), fmt::format("Topping {}", topping),
                                                       Game::ItemTypeOfTopingIndex(topping)));
    }
    root.AddComponent<GameObjects::ScreenElement>().owner = "playerStock";
    game.stockPanel = root;
}

void BuildSalesGoalBalloon(engine::Scene& scene, Game& game) {
    // The balloon is a child of the shop, so it cannot be built without one. A debug build stops
    // here; with asserts compiled out, the next line returns and the controller's balloon
    // reference stays as it was.
    assert(game.pizzaShop && "BuildShop first");
    if (!game.pizzaShop) return;
    GameObject& balloon = scene.CreateGameObject("Sales Goal Balloon", &game.pizzaShop->transform());
    balloon.transform().SetLocalPosition(lay::SALES_GOAL_BALLOON_OFFSET);
    auto& canvas = balloon.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    // Equals the height of the tallest background built below, so the canvas holds the fullest
    // balloon. Two rows, for example, need two row heights plus a padding above and one below.
    const float fullHeight =
        lay::BALLOON_ROW_HEIGHT * static_cast<float>(lay::SALES_GOAL_BALLOON_ROWS) + 2.0f * lay::BALLOON_PADDING;
    canvas.worldSize = {lay::BALLOON_WIDTH, fullHeight};
    canvas.faceCamera = true;
    canvas.worldScale = lay::BALLOON_WORLD_SCALE;
    balloon.AddComponent<GameObjects::SmoothScaler>();
    balloon.AddComponent<GameObjects::BalloonPlace>().owner = "salesGoal";
    auto& goal = balloon.AddComponent<GameObjects::SalesGoalBalloon>();
    // One background per possible row count, all sharing the top edge, so a shorter goal can have
    // a shorter plate while its rows stay put. Entry 0 fits one row, entry 1 fits two. They come
    // before the rows so that they are drawn behind them.
    for (int rows = 1; rows <= lay::SALES_GOAL_BALLOON_ROWS; ++rows) {
        const float height = lay::BALLOON_ROW_HEIGHT * static_cast<float>(rows) + 2.0f * lay::BALLOON_PADDING;
        GameObject& background = Element(scene, fmt::format("Background {}", rows), balloon.transform(),
                                         {lay::TOP, {lay::BALLOON_WIDTH, height}, {}});
        Panel(background, pal::UI_BALLOON, lay::BALLOON_ROW_HEIGHT * 0.5f).raycastTarget = false;
        goal.balloons.emplace_back(&background);
    }
    for (int row = 0; row < lay::SALES_GOAL_BALLOON_ROWS; ++row) {
        // A goal is pizzas (the first stage's flour): no row needs the toppings' pictures.
        goal.itemCountRows.emplace_back(&BalloonRow(scene, balloon.transform(), row, {.toppings = false}));
    }
    // The counter is where the goal is sold to.
    for (GameObjects::InteractionArea* area : scene.FindObjectsOfType<GameObjects::InteractionArea>(true)) {
        // The search runs once, so the counter's area must already exist; one added later would
        // not be tied to the balloon.
        if (area->role == GameObjects::AreaRole::ShopCounter) TellsAbout(balloon, {&area->gameObject()});
    }
    game.salesGoalBalloon = balloon;
}

// Stacks backgrounds, header and count rows in that order, so each is drawn over the one before.
// Icons and target name stay unset when `sellsSteps` is false, but the grade text exists in both
// cases.
GameObjects::ContributionBalloon& BuildContributionBalloon(engine::Scene& scene, engine::Transform& area, std::string owner,
                                                           bool sellsSteps) {
    GameObject& balloon = scene.CreateGameObject("Contribution Balloon", &area);
    balloon.transform().SetLocalPosition(lay::CONTRIBUTION_BALLOON_OFFSET);
    auto& canvas = balloon.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    // The extra row is the header. A balloon asking for one kind of item is therefore two row
    // heights plus two paddings tall.
    const auto heightFor = [](int rows) {
        return lay::BALLOON_ROW_HEIGHT * static_cast<float>(rows + 1) + 2.0f * lay::BALLOON_PADDING;
    };
    canvas.worldSize = {lay::BALLOON_WIDTH, heightFor(lay::CONTRIBUTION_BALLOON_ROWS)};
    canvas.faceCamera = true;
    canvas.worldScale = lay::BALLOON_WORLD_SCALE;
    balloon.AddComponent<GameObjects::SmoothScaler>();
    balloon.AddComponent<GameObjects::BalloonPlace>().owner = std::move(owner);
    auto& contribution = balloon.AddComponent<GameObjects::ContributionBalloon>();
    // Each row count gets two plates of the same size and place, differing in colour, one for a
    // grade-up and one for a facility. Entry n - 1 in either list fits n count rows.
    for (int rows = 1; rows <= lay::CONTRIBUTION_BALLOON_ROWS; ++rows) {
        const lay::UiPlace place{lay::TOP, {lay::BALLOON_WIDTH, heightFor(rows)}, {}};
        GameObject& ownGrade = Element(scene, fmt::format("Grade-up Background {}", rows), balloon.transform(), place);
        Panel(ownGrade, pal::UI_GOAL_ROW, lay::BALLOON_ROW_HEIGHT * 0.5f).raycastTarget = false;
        contribution.balloonsForGradeUp.emplace_back(&ownGrade);
        GameObject& facility = Element(scene, fmt::format("Facility Background {}", rows), balloon.transform(), place);
        Panel(facility, pal::UI_BALLOON, lay::BALLOON_ROW_HEIGHT * 0.5f).raycastTarget = false;
        contribution.balloonsForFacility.emplace_back(&facility);
    }
    // The header: what the upgrade brings, one icon or the level it reaches. A facility's own area
    // only ever shows its next level, so only the shop's balloon gets the pictures of its steps,
    // each beside its name.
    const lay::UiPlace header{lay::TOP,
                              {lay::BALLOON_ICON_SIZE, lay::BALLOON_ICON_SIZE},
                              {lay::CONTRIBUTION_TARGET_ICON_X, -lay::BALLOON_PADDING - 11.0f}};
    if (sellsSteps) {
        // All these icons share the header's place and overlap, so at most one should be active at
        // a time.
        const auto icon = [&](const char* name, GradeUpTarget target) {
            return engine::Ref<GameObject>(&TargetIcon(scene, balloon.transform(), name, header, target));
        };
        contribution.iconPlayerGrade2 = icon("Player Grade 2", GradeUpTarget::PlayerGrade2);
        contribution.iconPlayerGrade3 = icon("Player Grade 3", GradeUpTarget::PlayerGrade3);
        contribution.iconMill = icon("Mill", GradeUpTarget::BuildMill);
        contribution.iconPizzasFactory = icon("Pizzas Factory", GradeUpTarget::PizzasFactoryMaxGrade);
        contribution.iconTractor = icon("Tractor", GradeUpTarget::AddTractor);
        contribution.iconMinecart = icon("Minecart", GradeUpTarget::AddMinecart);
        contribution.iconWorker = icon("Worker", GradeUpTarget::AddWorker);
        for (int pizza = 0; pizza < ItemTypeExtension::PIZZA_TYPE_COUNT; ++pizza) {
            contribution.iconPizzas.emplace_back(&ItemIcon(scene, balloon.transform(), fmt::format("Pizza {}", pizza),
                                                           header, Game::ItemTypeOfPizzaIndex(pizza)));
        }
        auto& name = Label(scene, "Target Name", balloon.transform(), lay::CONTRIBUTION_TARGET_NAME, "",
                           lay::CONTRIBUTION_TARGET_NAME_FONT_SIZE, pal::UI_INK);
        name.alignment = engine::TextAlign::Left;
        // The name has a single header row to itself, and a second line would run into the counts
        // below.
        name.wrap = false;
        contribution.targetName = name;
    }
    // Takes the same header row as the icon and target name, so it is an alternative to them
    // rather than an addition.
    contribution.gradeText =
        Label(scene, "Grade", balloon.transform(),
              {lay::TOP, {lay::BALLOON_WIDTH, lay::BALLOON_ROW_HEIGHT}, {0, -lay::BALLOON_PADDING}}, "",
              lay::BALLOON_COUNT_FONT_SIZE, pal::UI_INK);
    // Passing `row + 1` skips the header: the first count row takes index 1 and is named "Row 2".
    // Rows here carry only wheat and flour icons, so a contribution in any other kind would have
    // no picture.
    for (int row = 0; row < lay::CONTRIBUTION_BALLOON_ROWS; ++row) {
        contribution.itemCountRows.emplace_back(
            &BalloonRow(scene, balloon.transform(), row + 1, {.pizzas = false, .toppings = false}));
    }
    return contribution;
}

// The object has no parent and gets no references, so unlike the other builders this one needs
// neither the canvas nor the controller.
void BuildTutorial(engine::Scene& scene) {
    scene.CreateGameObject("Tutorial").AddComponent<Tutorial>();
}

}  // namespace scene::build
