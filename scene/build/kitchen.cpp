/*
 * Builds the pizza mini-game's room, piece by piece, and stores each moving or switched part in
 * the `MakePizza` controller, which shares them with the cameras and the panel. Three steps run in
 * order: `BuildKitchen` creates the objects and returns the controller, `BuildKitchenCameras`
 * reads the dough from it, and `ConnectKitchenToPanel` joins it to a panel that must already
 * exist. Positions are relative to the kitchen's own origin, except for the cameras, which add the
 * kitchen's place themselves.
 */
#include "scene/build/kitchen.h"

#include <cassert>
#include <string>

#include "core/item_type.h"
#include "core/scene_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game_objects/view/occluder_fade.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/make_pizza/doug.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "game_objects/make_pizza/rolling.h"
#include "scene/build/place.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/kitchen.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// A label drawn in the kitchen, turned to the camera.
engine::Text& KitchenLabel(Scene& scene, const char* name, Transform& parent, Vector3 position, std::string text,
                           float fontSize, engine::Color color) {
    GameObject& go = scene.CreateGameObject(name, &parent);
    go.transform().SetLocalPosition(position);
    // Each label carries its own world-space canvas, so it can hang under any kitchen object and
    // move with it. The text fills that canvas from the centre, which puts its middle at
    // `position`.
    auto& canvas = go.AddComponent<engine::Canvas>();
    canvas.mode = engine::CanvasMode::World;
    canvas.worldSize = lay::KITCHEN_LABEL_CANVAS;
    canvas.worldScale = lay::KITCHEN_LABEL_WORLD_SCALE;
    canvas.faceCamera = true;
    engine::Text& label =
        Label(scene, "Label", go.transform(), {lay::CENTRE, lay::KITCHEN_LABEL_CANVAS, {}}, std::move(text), fontSize, color);
    label.effect = engine::TextEffect::Outline;
    return label;
}

// The pin hangs from a rail, so its local z is its travel along the rail and the rail alone
// decides where that line lies. It must be built before the dough, which takes its `Rolling`.
GameObject& BuildPin(Scene& scene, Transform& kitchen) {
    GameObject& rail = scene.CreateGameObject("Rolling Rail", &kitchen);
    rail.transform().SetLocalPosition(lay::KITCHEN_PIN_RAIL);
    GameObject& pin = scene.CreateGameObject("Rolling Pin", &rail.transform());
    pin.transform().SetLocalPosition({0.0f, 0.0f, lay::KITCHEN_PIN_START_Z});
    pin.SetTag(Tags::ROLLING);
    pin.AddComponent<Rolling>();
    auto& body = pin.AddComponent<engine::Rigidbody>();
    // Kinematic, so that the pin goes where its transform is put and is not pushed about by
    // contacts, while the physics still sees its box meet the dough's trigger.
    body.isKinematic = true;
    body.useGravity = false;
    auto& collider = pin.AddComponent<engine::BoxCollider>();
    collider.center = lay::KITCHEN_PIN_COLLIDER_CENTER;
    collider.size = lay::KITCHEN_PIN_COLLIDER_SIZE;
    models::RollingPin(scene, pin.transform(), lay::KITCHEN_PIN_LENGTH);
    return pin;
}

// The dough's model and trigger are built one unit wide and get their real width from the x and z
// scale, so widening the object widens both together. The y scale stays 1, which keeps the
// thickness as given.
GameObject& BuildDough(Scene& scene, Transform& kitchen, MakePizza& makePizza, GameObject& pin) {
    GameObject& dough = scene.CreateGameObject("Raw Dough", &kitchen);
    dough.transform().SetLocalPosition(lay::KITCHEN_DOUGH);
    dough.transform().SetLocalScale(
        {lay::KITCHEN_DOUGH_START_WIDTH, 1.0f, lay::KITCHEN_DOUGH_START_WIDTH});
    // Pointer rays hit triggers: on the default layer the dough would stand over the drop area and
    // take every drop. Layer 2 still meets the pin for its passes.
    dough.SetLayer(engine::IGNORE_RAYCAST_LAYER);
    auto& trigger = dough.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    // Raised by half the thickness, so the box starts at the dough's origin and reaches up to its
    // top instead of sinking half into the worktop.
    trigger.center = {0.0f, lay::KITCHEN_DOUGH_THICKNESS * 0.5f, 0.0f};
    trigger.size = {1.0f, lay::KITCHEN_DOUGH_THICKNESS, 1.0f};
    auto& doug = dough.AddComponent<Doug>();
    doug.makePizza = makePizza;
    doug.rolling = pin.GetComponent<Rolling>();
    models::RawDough(scene, dough.transform(), lay::KITCHEN_DOUGH_THICKNESS);
    return dough;
}

// The drop area: a disc as wide as the widest dough, seen from above; the capsule's dome rises
// over the dough so that nothing under it can take a drop.
GameObject& BuildDropArea(Scene& scene, Transform& kitchen) {
    GameObject& range = scene.CreateGameObject("Topping Range", &kitchen);
    range.transform().SetLocalPosition(lay::KITCHEN_DOUGH);
    range.SetTag(Tags::TOPPING_RANGE);
    auto& capsule = range.AddComponent<engine::CapsuleCollider>();
    // With radius R the height is 3R, of which the two domes take 2R, so the straight part is R
    // long. Its centre lies at 0.05 - R/2, so it ends at 0.05 - R/2 + R/2 = 0.05 and the dome
    // peaks at 0.05 + R. A change to the height factor must be matched in the centre, or the
    // full-width rim moves off that level.
    capsule.radius = lay::KITCHEN_DROP_RADIUS;
    capsule.height = lay::KITCHEN_DROP_RADIUS * 3.0f;
    capsule.direction = 1;
    // The straight part of the capsule ends just above the worktop.
    capsule.center = {0.0f, 0.05f - lay::KITCHEN_DROP_RADIUS * 0.5f, 0.0f};
    return range;
}

}  // namespace

// Builds everything while the kitchen is active and switches it off only at the end. The order
// inside matters where one part needs another: the pin comes before the dough, and the rack before
// the dishes and the second arrow.
MakePizza& BuildKitchen(Scene& scene, Transform& world) {
    GameObject& kitchen = Place(scene, "Make Pizza Kitchen", world, lay::KITCHEN);
    auto& makePizza = kitchen.AddComponent<MakePizza>();
    GameObject& room = models::KitchenRoom(scene, kitchen.transform());
    GameObject& ovenCover = models::OvenCover(scene, room.transform());
    auto& coverFade = ovenCover.AddComponent<GameObjects::OccluderFade>();
    // The kitchen stands away from the field where the baker walks, so this cover does not watch
    // the baker; the controller gets the fade component itself.
    coverFade.watchesBaker = false;
    makePizza.ovenCover = coverFade;

    // A plain solid box with no model of its own, kept apart from the room so that its size comes
    // from the layout alone.
    GameObject& worktop = scene.CreateGameObject("Worktop", &kitchen.transform());
    auto& top = worktop.AddComponent<engine::BoxCollider>();
    top.center = lay::KITCHEN_WORKTOP_CENTER;
    top.size = lay::KITCHEN_WORKTOP_SIZE;

    GameObject& pin = BuildPin(scene, kitchen.transform());
    makePizza.rollingTransform = pin;
    makePizza.dougTransform = BuildDough(scene, kitchen.transform(), makePizza, pin);

    GameObject& baked = scene.CreateGameObject("Baked Dough", &kitchen.transform());
    baked.transform().SetLocalPosition(lay::KITCHEN_DOUGH);
    // Same spot as the raw dough and already at the widest scale `Doug` allows, so it can take the
    // place of a fully rolled dough without a jump. It starts hidden.
    baked.transform().SetLocalScale({Doug::MAX_WIDTH_SCALE, 1.0f, Doug::MAX_WIDTH_SCALE});
    models::BakedDough(scene, baked.transform(), lay::KITCHEN_BAKED_THICKNESS);
    baked.SetActive(false);
    makePizza.completeDougTransform = baked;

    makePizza.toppingRange = BuildDropArea(scene, kitchen.transform());

    GameObject& peel = scene.CreateGameObject("Peel", &kitchen.transform());
    peel.transform().SetLocalPosition(lay::KITCHEN_PEEL_START);
    models::Peel(scene, peel.transform(), lay::KITCHEN_PEEL_BLADE_DIAMETER, lay::KITCHEN_PEEL_BLADE_OFFSET);
    makePizza.spoonTransform = peel;

    // One selector per topping kind; the stage's kinds slide in after the rolling.
    GameObject& rack = scene.CreateGameObject("Topping Selectors", &kitchen.transform());
    rack.transform().SetLocalPosition(lay::KITCHEN_SELECTOR_RACK);
    makePizza.selectorRack = rack;
    // The index in `toppingSelects` is the topping's own index, so the dishes must be added in
    // this order and none left out. Only the object names count from one: topping 0 is "Topping
    // Select 1".
    for (int topping = 0; topping < ItemTypeExtension::TOPPING_TYPE_COUNT; ++topping) {
        GameObject& selector =
            scene.CreateGameObject("Topping Select " + std::to_string(topping + 1), &rack.transform());
        // All dishes start at the same waiting place on the rack; spreading them out is left to
        // the slide-in.
        selector.transform().SetLocalPosition(lay::KITCHEN_SELECTOR_WAITING);
        selector.AddComponent<engine::BoxCollider>().size = lay::KITCHEN_DISH_COLLIDER_SIZE;
        models::ToppingDish(scene, selector.transform(), topping, lay::KITCHEN_DISH_DIAMETER);
        KitchenLabel(scene, SceneObjectNames::TOPPING_SELECTOR_TEXT, selector.transform(), {0.0f, 0.6f, 0.0f}, "0",
                     lay::KITCHEN_COUNT_FONT_SIZE, engine::Color::White());
        makePizza.toppingSelects.emplace_back(selector);
    }

    GameObject& arrow1 = scene.CreateGameObject("Arrow Rolling", &kitchen.transform());
    // `arrow1` itself stays at the kitchen's origin, so the label can take its kitchen position
    // unchanged.
    KitchenLabel(scene, "Arrow", arrow1.transform(), lay::KITCHEN_ROLL_ARROW, "\u21D5", lay::KITCHEN_ARROW_FONT_SIZE,
                 pal::UI_ACCENT);
    makePizza.arrow1 = arrow1;
    // On the rack, so it points at the dishes wherever the rack is raised to.
    GameObject& arrow2 = scene.CreateGameObject("Arrow Toppings", &rack.transform());
    // The layout gives the arrow's place in kitchen coordinates, but its parent sits on the rack.
    // Taking the rack's place away gives the local offset: an arrow at height 3 over a rack at
    // height 2 would be set at 1.
    KitchenLabel(scene, "Arrow", arrow2.transform(), lay::KITCHEN_TOPPING_ARROW - lay::KITCHEN_SELECTOR_RACK, "\u25B2",
                 lay::KITCHEN_ARROW_FONT_SIZE, pal::UI_ACCENT);
    // Only the rolling arrow is left on, since rolling comes before the toppings.
    arrow2.SetActive(false);
    makePizza.arrow2 = arrow2;

    // Switched on by the make-pizza panel: the first stage never opens it.
    kitchen.SetActive(false);
    return makePizza;
}

// Call it after `BuildKitchen`, because the first camera follows the dough stored in the
// controller. The other two are fixed views.
void BuildKitchenCameras(Scene& scene, Game& game, MakePizza& kitchen) {
    // Offsets are simply added to the kitchen's place, with no turn or scale applied, so the views
    // fit only while the kitchen stands unrotated at `lay::KITCHEN` in the world.
    const Vector3 origin = lay::KITCHEN;
    engine::VirtualCamera& top = Camera(scene, "Make Pizza vcam 1", origin + lay::KITCHEN_DOUGH +
                                                                        lay::KITCHEN_CAMERA1_FOLLOW_OFFSET,
                                        origin + lay::KITCHEN_DOUGH + Vector3{0.0f, 0.0f, 1.0f},
                                        lay::KITCHEN_CAMERA1_FOV);
    // Straight down, the screen's up along the kitchen's +z, the pin's rail.
    top.transform().SetRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    top.follow = kitchen.dougTransform;
    // The same offset as in the starting position above, so following the dough begins from where
    // the camera already is.
    top.followOffset = lay::KITCHEN_CAMERA1_FOLLOW_OFFSET;
    game.makePizzaCamera = top;
    game.makePizzaCamera2 = Camera(scene, "Make Pizza vcam 2", origin + lay::KITCHEN_CAMERA2_OFFSET,
                                   origin + lay::KITCHEN_CAMERA2_LOOK, lay::KITCHEN_CAMERA2_FOV);
    game.makePizzaCamera3 = Camera(scene, "Make Pizza vcam 3", origin + lay::KITCHEN_CAMERA3_OFFSET,
                                   origin + lay::KITCHEN_CAMERA3_LOOK, lay::KITCHEN_CAMERA3_FOV);
}

void ConnectKitchenToPanel(MakePizza& kitchen, Game& game) {
    // A debug build stops here when the panel is missing; with asserts compiled out, the next line
    // returns and leaves both sides unconnected.
    assert(game.makePizzaPanel && "BuildPanels first");
    if (!game.makePizzaPanel) return;
    GameObjects::MakePizzaPanel& panel = *game.makePizzaPanel;
    panel.kitchen = kitchen.gameObject();
    kitchen.nextButton = panel.nextButton;
    // The hints are matched by position, in the order `BuildMakePizzaPanel` fills them: rolling,
    // toppings, ready, baking. Reordering them there would show the wrong text here.
    kitchen.text1 = panel.hints[0];
    kitchen.text2 = panel.hints[1];
    kitchen.text3 = panel.hints[2];
    kitchen.textBaking = panel.hints[3];
}

}  // namespace scene::build
