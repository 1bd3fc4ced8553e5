/*
 * Builds each facility from a placed object: the model goes under it, behaviours are added and
 * wired to the model's parts, areas are laid out, and the result is stored in Game. The mill and
 * the factories share the helpers that join behaviour and controller, hang the two indicators and
 * lay out the count balloon, while the shop needs only a model and one area. Facility and
 * controller refer to each other, and the receive area's trigger refers to that same controller.
 * Piles and steps are placed relative to their building, but the areas of the mill and the shop
 * are placed relative to the world.
 */
#include "scene/build/facilities.h"

#include <fmt/format.h>

#include <utility>

#include <iterator>
#include <vector>

#include "core/scene_names.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game_objects/facilities/factory_controller.h"
#include "game_objects/facilities/factory_receive_source_trigger.h"
#include "game_objects/facilities/mill.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/factory_count_balloon.h"
#include "game_objects/hud/item_count_balloon.h"
#include "game_objects/hud/item_count_row.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/view/occluder_fade.h"
#include "game_objects/view/smooth_scaler.h"
#include "game_objects/view/vibrator.h"
#include "scene/build/hud.h"
#include "scene/build/place.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// The facilities' indicators: red when the distribution area is full, grey when the sources ran out.
constexpr engine::Color INDICATOR_FULL = engine::Color::Hex(0xE2483D);
constexpr engine::Color INDICATOR_EMPTY = engine::Color::Hex(0x9AA3AD);

// An empty under `parent` at `position`, for what a facility keeps its models in.
Transform& Container(Scene& scene, const char* name, Transform& parent, engine::Vector3 position) {
    return Place(scene, name, parent, position).transform();
}

// Keeps the order of `positions`, so step k of the result stands at the k-th position. The
// parameter type is left open, so tables of different types and lengths can be passed; an empty
// one gives an empty list.
std::vector<engine::Ref<GameObject>> Waypoints(Scene& scene, Transform& parent, const auto& positions) {
    std::vector<engine::Ref<GameObject>> steps;
    for (const engine::Vector3& position : positions) steps.emplace_back(&models::Waypoint(scene, parent, position));
    return steps;
}

// Creates nothing, only collects parts the model has already made. The signs keep the order of
// byGrade, so an index into modelsByGrade means the same grade as in the model.
GameObjects::FacilityLook LookOf(const models::FacilityModel& model) {
    GameObjects::FacilityLook look;
    look.containerToHideModelsWhenInactive = model.built;
    look.inactiveShadowContainer = model.shadow;
    for (GameObject* sign : model.byGrade) look.modelsByGrade.emplace_back(sign);
    return look;
}

// The facility behaviour `Facility` on `object`, driven by a controller of its own, wearing `model`:
// its looks, its animator and the arm the animation moves.
template <class Facility>
std::pair<Facility&, GameObjects::FactoryController&> DrivenFacility(GameObject& object,
                                                                     const models::FacilityModel& model) {
    // Both components sit on one object and are tied in both directions. The controller sees the
    // facility as a BaseFactory, which lets one controller class serve the mill and the pizza
    // factories alike.
    auto& facility = object.AddComponent<Facility>();
    auto& controller = object.AddComponent<GameObjects::FactoryController>();
    controller.factory = engine::Ref<GameObjects::BaseFactory>(&facility);
    facility.factoryController = controller;
    facility.look = LookOf(model);
    // This check covers the fade alone. Both callers go on to hang the indicators and the balloon
    // under model.built, so a facility's model has to provide it.
    if (model.built) GameObjects::OccluderFade::AddTo(*model.built);
    facility.animator = model.animator;
    facility.handTransform = model.arm;
    // The pair holds references, so the names a caller unpacks with `auto [facility, controller]`
    // are the components themselves, and what it assigns through them stays.
    return {facility, controller};
}

// A count balloon's world canvas over a facility: it faces the camera, with a background for each
// number of rows up to `rows`, and the rows. The caller adds the balloon behaviour.
GameObject& CountBalloonCanvas(Scene& scene, const char* name, std::string owner, Transform& parent,
                               engine::Vector3 offset, int rows,
                               BalloonRowIcons icons, std::vector<engine::Ref<GameObject>>& backgrounds,
                               std::vector<engine::Ref<GameObjects::ItemCountRow>>& countRows) {
    // Appends to `backgrounds` and `countRows` without clearing them, so the caller passes empty
    // vectors if it wants indices to start at this balloon's first entry.
    GameObject& balloon = scene.CreateGameObject(name, &parent);
    balloon.transform().SetLocalPosition(offset);
    auto& canvas = balloon.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    const auto heightOf = [](int n) {
        // One row height per row plus the padding above and below: three rows take 3 *
        // BALLOON_ROW_HEIGHT + 2 * BALLOON_PADDING. The canvas and the backgrounds both use this,
        // so their sizes agree.
        return lay::BALLOON_ROW_HEIGHT * static_cast<float>(n) + 2.0f * lay::BALLOON_PADDING;
    };
    // Sized for the largest number of rows; the shorter backgrounds hang from the top edge of this
    // same canvas.
    canvas.worldSize = {lay::BALLOON_WIDTH, heightOf(rows)};
    canvas.faceCamera = true;
    canvas.worldScale = lay::BALLOON_WORLD_SCALE;
    balloon.AddComponent<GameObjects::SmoothScaler>();
    balloon.AddComponent<GameObjects::BalloonPlace>().owner = std::move(owner);
    // Counts from 1 because n is a number of rows, not an index: the background for n rows ends up
    // at backgrounds[n - 1]. With `rows` at 2, entry 0 fits one row and entry 1 fits two.
    for (int n = 1; n <= rows; ++n) {
        GameObject& background = Element(scene, fmt::format("Background {}", n), balloon.transform(),
                                         {lay::TOP, {lay::BALLOON_WIDTH, heightOf(n)}, {}});
        Panel(background, pal::UI_BALLOON, lay::BALLOON_ROW_HEIGHT * 0.5f).raycastTarget = false;
        backgrounds.emplace_back(&background);
    }
    // Unlike the loop above, this counts from 0, so countRows[0] is the first row.
    for (int row = 0; row < rows; ++row) countRows.emplace_back(&BalloonRow(scene, balloon.transform(), row, icons));
    return balloon;
}

// The two indicators over a distribution area: full (shown by the controller) and empty (kept hidden).
// The full one shakes while it shows, to call the player over (and rumbles a pad as it starts).
void Indicators(Scene& scene, Transform& parent, engine::Vector3 position, GameObjects::FactoryController& controller) {
    // Both indicators stand at the same position, and both start inactive. The controller gets a
    // reference to each, which is how it can reach them while they are hidden.
    GameObject& full = models::Indicator(scene, parent, position, INDICATOR_FULL);
    full.AddComponent<GameObjects::Vibrator>();
    full.SetActive(false);
    controller.distributionIsFullUI = full;
    GameObject& empty = models::Indicator(scene, parent, position, INDICATOR_EMPTY);
    empty.SetActive(false);
    controller.sourceIsEmptyUI = empty;
}

// The mill's piles and steps are children of the mill object, but its three areas are children of
// `world`. Changing lay::MILL therefore moves the building and its piles without moving the areas,
// whose positions have to be changed as well.
void BuildMill(Scene& scene, Game& game, Transform& world) {
    GameObject& millObject = Place(scene, "Mill", world, lay::MILL);
    Transform& at = millObject.transform();
    const models::FacilityModel model = models::Mill(scene, at);
    auto [mill, controller] = DrivenFacility<GameObjects::Mill>(millObject, model);
    mill.sourcesContainer = Container(scene, "Wheat Pile", at, lay::MILL_PILE).gameObject();
    mill.processingContainer = Container(scene, "Hopper", at, lay::MILL_PROCESSING).gameObject();
    mill.distributionsContainer = Container(scene, "Flour Places", at, lay::MILL_FLOUR_PLACES).gameObject();
    mill.steps = Waypoints(scene, at, lay::MILL_STEPS);
    mill.RoringTransform = model.follower;
    // The indicators and the balloon belong to the building: they are not there before it is.
    Transform& building = model.built->transform();
    Indicators(scene, building, lay::MILL_FULL_INDICATOR, controller);
    std::vector<engine::Ref<GameObject>> backgrounds;
    std::vector<engine::Ref<GameObjects::ItemCountRow>> rows;
    // One row with only the wheat icon, since wheat is the mill's one source.
    GameObject& balloon =
        CountBalloonCanvas(scene, "Wheat Balloon", "mill", building, lay::MILL_BALLOON_OFFSET, 1,
                           {.wheat = true, .flour = false, .pizzas = false, .toppings = false}, backgrounds, rows);
    // A single-row balloon never changes its background, so ItemCountBalloon gets just the row and
    // `backgrounds` is dropped. rows.front() is valid because the canvas was asked for exactly one
    // row.
    auto& count = balloon.AddComponent<GameObjects::ItemCountBalloon>();
    count.itemCountRow = rows.front();
    controller.sourceCountBalloon = count;

    using GameObjects::AreaRole;
    using GameObjects::ContributionTarget;
    // The same size constant goes to Area and to MarkArea, here and for the other areas, so the
    // area and its mark cover the same ground.
    GameObject& receive = Area(scene, "Mill Receive Area", world, lay::MILL_RECEIVE_AREA, lay::MILL_RECEIVE_AREA_SIZE,
                               pal::AREA_RECEIVE, Tags::MILL);
    MarkArea(receive, AreaRole::MillReceive, lay::MILL_RECEIVE_AREA_SIZE);
    receive.AddComponent<GameObjects::FactoryReceiveSourceTrigger>().factoryController = controller;
    MarkArea(Area(scene, "Mill Distribution Area", world, lay::MILL_DISTRIBUTION_AREA, lay::MILL_DISTRIBUTION_AREA_SIZE,
                  pal::AREA_PICKUP, nullptr),
             AreaRole::MillPickup, lay::MILL_DISTRIBUTION_AREA_SIZE);
    // The 0 fills the index argument, where the factories pass their own number; it has to be
    // written out to reach the target argument behind it.
    MarkArea(Area(scene, "Mill Contribution Area", world, lay::MILL_CONTRIBUTION_AREA, lay::MILL_CONTRIBUTION_AREA_SIZE,
                  pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
             AreaRole::Contribution, lay::MILL_CONTRIBUTION_AREA_SIZE, 0, ContributionTarget::Mill);
    // Game keeps the mill as an object, whereas the pizza factories are kept as their behaviour
    // components.
    game.mill = millObject;
}

// The index i ties everything of one factory together: its place, roof colour, balloon owner and
// the mark on each of its areas. Only the object name counts from 1, so i = 0 gives "Pizza Factory
// 1" with the balloon owner "factory 0".
void BuildPizzaFactories(Scene& scene, Game& game, Transform& world) {
    // The loop reads one roof colour per factory, so adding a factory without a colour stops the
    // build instead of reading past the table.
    static_assert(std::size(pal::FACTORY_ROOFS) == lay::PIZZA_FACTORY_COUNT);
    for (int i = 0; i < lay::PIZZA_FACTORY_COUNT; ++i) {
        GameObject& factoryObject =
            Place(scene, fmt::format("Pizza Factory {}", i + 1), world, lay::PIZZA_FACTORIES[i]);
        Transform& at = factoryObject.transform();
        const models::FacilityModel model = models::PizzaFactory(scene, at, pal::FACTORY_ROOFS[i]);
        auto [factory, controller] = DrivenFacility<GameObjects::PizzasFactory>(factoryObject, model);
        factory.sourcesContainer = Container(scene, "Flour Pile", at, lay::FACTORY_SOURCE_PILE).gameObject();
        static constexpr const char* PILE_NAMES[] = {"Dough Pile", "Topping Pile 1", "Topping Pile 2",
                                                     "Topping Pile 3"};
        // Names and places are paired by position, with the dough first and the toppings after it.
        // There are four names, so FACTORY_PILES can't grow beyond four entries without a longer
        // PILE_NAMES.
        for (size_t k = 0; k < lay::FACTORY_PILES.size(); ++k) {
            factory.sourcesContainers.emplace_back(
                &Container(scene, PILE_NAMES[k], at, lay::FACTORY_PILES[k]).gameObject());
        }
        factory.processingContainer = Container(scene, "Work Table", at, lay::FACTORY_PROCESSING).gameObject();
        factory.distributionsContainer = Container(scene, "Pizza Places", at, lay::FACTORY_PIZZA_PLACES).gameObject();
        factory.steps = Waypoints(scene, at, lay::FACTORY_STEPS);
        factory.padTransform = model.follower;
        Transform& building = model.built->transform();
        Indicators(scene, building, lay::FACTORY_FULL_INDICATOR, controller);
        std::vector<engine::Ref<GameObject>> backgrounds;
        std::vector<engine::Ref<GameObjects::ItemCountRow>> rows;
        GameObject& balloon =
            CountBalloonCanvas(scene, "Stock Balloon", fmt::format("factory {}", i), building, lay::FACTORY_BALLOON_OFFSET, lay::FACTORY_BALLOON_ROWS,
                               {.wheat = false, .flour = true, .pizzas = false, .toppings = true}, backgrounds, rows);
        auto& counts = balloon.AddComponent<GameObjects::FactoryCountBalloon>();
        // Here the balloon takes over all backgrounds and rows, as its number of rows can vary.
        // The vectors are declared inside the loop, so moving from them does not affect the next
        // factory.
        counts.balloons = std::move(backgrounds);
        counts.itemCountRows = std::move(rows);
        controller.sourceCountBalloons = counts;

        using GameObjects::AreaRole;
        // Parented to the factory, with an offset instead of a world position, so the areas follow
        // when an entry of lay::PIZZA_FACTORIES changes.
        GameObject& receive = Area(scene, "Receive Area", at, lay::FACTORY_RECEIVE_OFFSET,
                                   lay::FACTORY_RECEIVE_AREA_SIZE, pal::AREA_RECEIVE, Tags::PIZZAS_FACTORY);
        MarkArea(receive, AreaRole::FactoryReceive, lay::FACTORY_RECEIVE_AREA_SIZE, i);
        auto& trigger = receive.AddComponent<GameObjects::FactoryReceiveSourceTrigger>();
        trigger.factoryController = controller;
        // The mill's trigger has no counterpart to this: a factory's trigger is also given the
        // factory itself, beside the controller.
        trigger.pizzasFactory = factory;
        MarkArea(Area(scene, "Distribution Area", at, lay::FACTORY_DISTRIBUTION_OFFSET,
                      lay::FACTORY_DISTRIBUTION_AREA_SIZE, pal::AREA_PICKUP, nullptr),
                 AreaRole::FactoryPickup, lay::FACTORY_DISTRIBUTION_AREA_SIZE, i);
        MarkArea(Area(scene, "Contribution Area", at, lay::FACTORY_CONTRIBUTION_OFFSET,
                      lay::FACTORY_CONTRIBUTION_AREA_SIZE, pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
                 AreaRole::Contribution, lay::FACTORY_CONTRIBUTION_AREA_SIZE, i,
                 GameObjects::ContributionTarget::PizzasFactory);
        // Appending in loop order makes the position in the list equal to the i marked on the
        // areas, provided the list was empty before. Reordering it would make an area's index name
        // another factory.
        game.pizzaFactories.emplace_back(&factory);
    }
}

// The shop has no facility behaviour, controller, indicators or balloon. Its area is marked with
// the FactoryShop target, and the index 0 is there only to reach that argument.
void BuildFactoryShop(Scene& scene, Game& game, Transform& world) {
    GameObject& shop = Place(scene, "Factory Shop", world, lay::FACTORY_SHOP);
    GameObjects::OccluderFade::AddTo(models::FactoryShop(scene, shop.transform()));
    MarkArea(Area(scene, "Factory Shop Contribution Area", world, lay::FACTORY_SHOP_CONTRIBUTION_AREA,
                  lay::FACTORY_SHOP_CONTRIBUTION_AREA_SIZE, pal::AREA_CONTRIBUTE, Tags::CONTRIBUTION_AREA),
             GameObjects::AreaRole::Contribution, lay::FACTORY_SHOP_CONTRIBUTION_AREA_SIZE, 0,
             GameObjects::ContributionTarget::FactoryShop);
    game.factoryShop = shop;
}

}  // namespace

// None of the three builders reads a Game field that another one sets. Run this once per Game,
// because the factories are appended and a second run would double the list.
void BuildFacilities(Scene& scene, Game& game, Transform& world) {
    BuildMill(scene, game, world);
    BuildPizzaFactories(scene, game, world);
    BuildFactoryShop(scene, game, world);
}

}  // namespace scene::build
