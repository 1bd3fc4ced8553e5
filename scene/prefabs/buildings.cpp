/*
 * Assembles the buildings, gardens and scenery from coloured primitives and attaches colliders and
 * behaviours on the way. A function makes a root object under the caller's parent, then drives a
 * ModelBuilder whose Push and Pop choose the object that the next parts hang from, so the two must
 * balance. Mill and PizzaFactory also return pointers to the parts their behaviour moves, while
 * the gardens wire up the components of their plants themselves. Animator clips refer to groups by
 * name, which makes those names more than labels.
 */
#include "scene/prefabs/buildings.h"

#include <cmath>
#include <string>

#include "core/item_type.h"
#include "core/scene_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/animator.h"
#include "engine/render/model_builder.h"
#include "game_objects/harvest/topping_maker.h"
#include "game_objects/harvest/wheat.h"
#include "game_objects/items/factory_distribution.h"
#include "game_objects/view/occluder_fade.h"
#include "scene/palette.h"
#include "scene/prefabs/items.h"

namespace scene::models {

using engine::Color;
using engine::GameObject;
using engine::ModelBuilder;
using engine::PrimitiveMesh;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
namespace pal = scene::palette;

namespace {

GameObject& Root(Scene& scene, Transform& parent, const char* name) {
    return scene.CreateGameObject(name, &parent);
}

// `at` is the middle of the roof at eaves height, so callers pass the top of the walls. Each slab
// is centred a quarter of the width to its side, at half the ridge height. With width 3, `half` is
// 1.5 / cos 28° = about 1.70 and `rise` is 0.75 * tan 28° = about 0.40, which puts the ridge about
// 0.80 above `at`.
void Roof(ModelBuilder& m, Vector3 at, float width, float depth, Color color) {
    // A pitched roof from two tilted slabs meeting at the ridge.
    const float slope = 28.0f;
    const float half = width * 0.5f / std::cos(slope * engine::mathf::DEG2RAD);
    const float rise = width * 0.25f * std::tan(slope * engine::mathf::DEG2RAD);
    // The extra 0.2 of length makes the slabs overlap at the ridge and hang over the eaves by 0.1
    // along the slope; the extra 0.3 of depth gives 0.15 at both gables.
    m.Part(PrimitiveMesh::Box, at + Vector3{-width * 0.25f, rise, 0}, {half + 0.2f, 0.18f, depth + 0.3f}, color,
           {0, 0, slope});
    m.Part(PrimitiveMesh::Box, at + Vector3{width * 0.25f, rise, 0}, {half + 0.2f, 0.18f, depth + 0.3f}, color,
           {0, 0, -slope});
}

// The pane is as thick as the frame but shifted 0.02 toward -z, so it shows in front of the frame
// from that side. A window therefore belongs on a wall that looks toward -z.
void Window(ModelBuilder& m, Vector3 at, float size = 0.6f) {
    m.Part(PrimitiveMesh::Box, at, {size + 0.12f, size + 0.12f, 0.06f}, pal::WALL_WHITE);
    m.Part(PrimitiveMesh::Box, at + Vector3{0, 0, -0.02f}, {size, size, 0.06f}, Color::Hex(0x9ED6F0));
}

void Solid(GameObject& go, Vector3 center, Vector3 size) {
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.center = center;
    box.size = size;
}

}  // namespace

namespace {

// The outline of a facility not yet built: a pale slab with darker corners, nothing to bump into.
GameObject& Shadow(Scene& scene, Transform& parent, float width, float depth) {
    // A child of `parent` and not of the building's root, so the outline can be shown while the
    // building is hidden, and the other way round.
    GameObject& root = scene.CreateGameObject("Not Built", &parent);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.02f, 0}, {width, 0.04f, depth}, Color::Hex(0xFFFFFF, 0.35f));
    for (int x = -1; x <= 1; x += 2) {
        for (int z = -1; z <= 1; z += 2) {
            // The 0.4 wide blocks are centred 0.2 inside the edge, so their outer faces are flush
            // with the slab. For the mill's 3.2 x 2.8 outline they sit at x ±1.4 and z ±1.2.
            m.Part(PrimitiveMesh::Box, {x * (width * 0.5f - 0.2f), 0.04f, z * (depth * 0.5f - 0.2f)},
                   {0.4f, 0.05f, 0.4f}, pal::STONE);
        }
    }
    return root;
}

// One sign per grade on the front: grade g shows g + 1 stars on a board.
std::vector<GameObject*> GradeSigns(Scene& scene, Transform& parent, Vector3 at) {
    // The boards share one position and are left active here, so whoever uses the list has to show
    // one and hide the others. The index in the returned vector is the grade.
    constexpr int GRADE_SIGNS = 4;
    std::vector<GameObject*> signs;
    for (int grade = 0; grade < GRADE_SIGNS; ++grade) {
        GameObject& sign = scene.CreateGameObject("Grade " + std::to_string(grade + 1), &parent);
        sign.transform().SetLocalPosition(at);
        ModelBuilder m(scene, sign.transform());
        m.CastShadows(false);
        m.Part(PrimitiveMesh::Box, {0, 0, 0}, {1.2f, 0.36f, 0.06f}, pal::WOOD_DARK);
        for (int star = 0; star <= grade; ++star) {
            // Centres the row on the board: grade 0 gives one star at 0, grade 3 gives -0.39,
            // -0.13, 0.13 and 0.39. A row of five would reach 0.61 from the middle and pass the
            // board's half width of 0.6.
            m.Part(PrimitiveMesh::Sphere, {(star - grade * 0.5f) * 0.26f, 0, -0.05f}, {0.18f, 0.18f, 0.06f},
                   pal::CHEESE);
        }
        signs.push_back(&sign);
    }
    return signs;
}

}  // namespace

// Builds two siblings, the building and its outline, and fills a FacilityModel with plain pointers
// to them and their parts. The pointers own nothing, so they are good for as long as those objects
// exist.
FacilityModel Mill(Scene& scene, Transform& parent) {
    FacilityModel model;
    GameObject& root = Root(scene, parent, "MillModel");
    model.built = &root;
    model.shadow = &Shadow(scene, parent, 3.2f, 2.8f);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    // The setting stays with the builder for the parts that follow, so it is turned off again
    // right after the walls.
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 1.1f, 0}, {3.0f, 2.2f, 2.6f}, pal::WALL_CREAM);
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.15f, 0}, {3.2f, 0.3f, 2.8f}, pal::STONE);
    Roof(m, {0, 2.2f, 0}, 3.0f, 2.6f, pal::ROOF_BLUE);
    Window(m, {-0.8f, 1.4f, -1.31f});
    m.Part(PrimitiveMesh::Box, {0.6f, 0.7f, -1.31f}, {0.9f, 1.4f, 0.08f}, pal::WOOD_DARK);  // door
    // Four sails on a hub, grouped under one object.
    GameObject& sails = m.Group("Sails", {0, 2.4f, -1.45f});
    // From here to the matching Pop, positions count from the hub, so turning the group turns the
    // sails about the hub.
    m.Push(sails);
    m.Part(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.35f, 0.2f, 0.35f}, pal::WOOD_DARK, {90, 0, 0});
    for (int i = 0; i < 4; ++i) {
        m.Part(PrimitiveMesh::Box, {0, 0, -0.05f}, {0.32f, 2.6f, 0.05f}, pal::FLOUR_SACK, {0, 0, 45.0f + 90.0f * i});
    }
    m.Pop();
    // The hopper where wheat goes in, and the chute where flour comes out.
    m.Part(PrimitiveMesh::Cone, {1.8f, 1.3f, 0.3f}, {0.9f, 0.8f, 0.9f}, pal::METAL, {180, 0, 0});
    m.Part(PrimitiveMesh::Box, {2.1f, 0.5f, -0.6f}, {0.6f, 0.25f, 1.0f}, pal::METAL_DARK, {-15, 0, 0});
    // Over the hopper an arm swings to and fro while a package is milled; the roller follows it.
    GameObject& machine = m.Group("Machine", {1.8f, 1.75f, 0.3f});
    // Arm and Roller are both children of Machine: each is pushed and popped on its own before the
    // last Pop leaves Machine. Nested inside the arm, the roller would inherit the swing.
    m.Push(machine);
    GameObject& arm = m.Group("Arm", {0, 0.5f, 0});
    m.Push(arm);
    m.Part(PrimitiveMesh::Box, {0, 0, 0}, {0.12f, 0.12f, 0.7f}, pal::METAL_DARK);
    m.Pop();
    GameObject& roller = m.Group("Roller", {0, 0.15f, 0});
    m.Push(roller);
    m.Part(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.25f, 0.35f, 0.25f}, pal::WOOD, {0, 0, 90});
    m.Pop();
    m.Pop();
    engine::AnimatorClip swing;
    // Must match the name of the group made above, since the clip finds its part by name below the
    // object that holds the Animator.
    swing.part = "Arm";
    swing.kind = engine::ClipKind::OscillatePosition;
    swing.axis = {0, 0, 1};
    swing.amplitude = 0.3f;
    swing.frequency = 1.5f;
    swing.parameter = "IsCook";
    // The clip moves the arm only. The roller goes out as `follower`, for the facility's behaviour
    // to move along with the arm.
    model.animator = &machine.AddComponent<engine::Animator>(std::vector<engine::AnimatorClip>{swing});
    model.arm = &arm;
    model.follower = &roller;
    model.byGrade = GradeSigns(scene, root.transform(), {-0.8f, 0.55f, -1.36f});
    Solid(root, {0, 1.1f, 0}, {3.2f, 2.2f, 2.8f});
    return model;
}

// Follows the same plan as Mill, with the roof colour left to the caller. The walls run from y
// 0.15 to 1.95 and their front is at z -0.8; the roof, the oven and the signs are placed from
// these numbers and have to move with them.
FacilityModel PizzaFactory(Scene& scene, Transform& parent, Color roof) {
    FacilityModel model;
    GameObject& root = Root(scene, parent, "PizzaFactoryModel");
    model.built = &root;
    model.shadow = &Shadow(scene, parent, 3.4f, 3.0f);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.15f, 0}, {3.4f, 0.3f, 3.0f}, pal::STONE);
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 1.05f, 0.3f}, {3.0f, 1.8f, 2.2f}, pal::BRICK);
    m.CastShadows(false);
    Roof(m, {0, 1.95f, 0.3f}, 3.0f, 2.2f, roof);
    // A stone oven with a glowing mouth and a chimney.
    m.Part(PrimitiveMesh::Sphere, {0, 0.9f, -1.0f}, {1.6f, 1.2f, 1.2f}, pal::STONE);
    m.Part(PrimitiveMesh::Box, {0, 0.75f, -1.55f}, {0.8f, 0.5f, 0.12f}, Color::Hex(0xFF8A2A));
    m.Part(PrimitiveMesh::Cylinder, {1.0f, 2.6f, 0.8f}, {0.4f, 1.0f, 0.4f}, pal::METAL_DARK);
    // A counter in front where the dough is dressed.
    m.Part(PrimitiveMesh::Box, {0, 0.45f, -1.9f}, {2.6f, 0.12f, 0.5f}, pal::WOOD);
    // The oven rig: a ladle that dips while toppings go on, an arm that swings while the pad carries
    // the dough into the oven.
    GameObject& rig = m.Group("Oven Rig", {0.9f, 0.55f, -1.7f});
    // Positions inside the rig count from (0.9, 0.55, -1.7). The pad at local (-0.9, 0.02, 0) thus
    // lies at x 0 and y 0.57, in line with the oven's mouth and just above the counter's top at
    // 0.51.
    m.Push(rig);
    GameObject& ladle = m.Group("Ladle", {-0.8f, 0.6f, -0.2f});
    m.Push(ladle);
    m.Part(PrimitiveMesh::Cylinder, {0, 0, 0}, {0.05f, 0.4f, 0.05f}, pal::METAL);
    m.Part(PrimitiveMesh::Sphere, {0, -0.22f, 0}, {0.16f, 0.08f, 0.16f}, pal::METAL);
    m.Pop();
    GameObject& arm = m.Group("Arm", {0.3f, 0.35f, 0});
    m.Push(arm);
    m.Part(PrimitiveMesh::Box, {0, 0, 0}, {0.5f, 0.1f, 0.1f}, pal::METAL_DARK);
    m.Pop();
    GameObject& pad = m.Group("Pad", {-0.9f, 0.02f, 0});
    m.Push(pad);
    m.Part(PrimitiveMesh::Box, {0, 0, 0}, {0.6f, 0.04f, 0.6f}, pal::WOOD_DARK);
    m.Pop();
    m.Pop();
    engine::AnimatorClip dip;
    dip.part = "Ladle";
    dip.kind = engine::ClipKind::Bob;
    dip.amplitude = 0.12f;
    dip.frequency = 2.0f;
    dip.parameter = "IsTopping";
    engine::AnimatorClip swing;
    swing.part = "Arm";
    swing.kind = engine::ClipKind::OscillatePosition;
    swing.axis = {1, 0, 0};
    swing.amplitude = 0.4f;
    swing.frequency = 1.0f;
    swing.parameter = "IsBake";
    model.animator = &rig.AddComponent<engine::Animator>(std::vector<engine::AnimatorClip>{dip, swing});
    model.arm = &arm;
    model.follower = &pad;
    model.byGrade = GradeSigns(scene, root.transform(), {0, 1.7f, -0.85f});
    Solid(root, {0, 1.0f, 0}, {3.4f, 2.0f, 3.0f});
    return model;
}

GameObject& Waypoint(Scene& scene, Transform& parent, Vector3 position) {
    GameObject& root = Root(scene, parent, "Waypoint");
    root.transform().SetLocalPosition(position);
    ModelBuilder(scene, root.transform())
        .CastShadows(false)
        .Part(PrimitiveMesh::Sphere, {}, Vector3::One() * 0.1f, Color::Hex(0xFF00FF));
    return root;
}

GameObject& Indicator(Scene& scene, Transform& parent, Vector3 position, Color color) {
    GameObject& root = Root(scene, parent, "Indicator");
    root.transform().SetLocalPosition(position);
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Cylinder, {0, 0.35f, 0}, {0.06f, 0.7f, 0.06f}, pal::METAL_DARK);
    m.Part(PrimitiveMesh::Sphere, {0, 0.85f, 0}, {0.36f, 0.36f, 0.12f}, color);
    return root;
}

GameObject& FactoryShop(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "FactoryShopModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.15f, 0}, {3.0f, 0.3f, 2.4f}, pal::STONE);
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 0.9f, 0.2f}, {2.6f, 1.5f, 1.8f}, pal::WALL_CREAM);
    m.CastShadows(false);
    // A striped awning over the counter: it sells upgrades.
    for (int i = 0; i < 5; ++i) {
        // Five strips of 0.52, centred from -1.04 to 1.04, cover the 2.6 of the wall, and the odd
        // count gives both ends the same colour. Another count needs another start: minus half of
        // (count - 1) times the strip width.
        m.Part(PrimitiveMesh::Box, {-1.04f + i * 0.52f, 1.75f, -0.95f}, {0.52f, 0.1f, 0.9f},
               i % 2 == 0 ? pal::ROOF_GREEN : pal::WALL_WHITE, {-20, 0, 0});
    }
    m.Part(PrimitiveMesh::Box, {0, 0.6f, -0.75f}, {2.4f, 0.9f, 0.3f}, pal::WOOD);
    // A big gear on the roof says "machines".
    m.Part(PrimitiveMesh::Cylinder, {0, 2.1f, 0.3f}, {1.0f, 0.18f, 1.0f}, pal::METAL, {90, 0, 0});
    for (int i = 0; i < 6; ++i) {
        const float a = i * 60.0f * engine::mathf::DEG2RAD;
        m.Part(PrimitiveMesh::Box, {std::cos(a) * 0.55f, 2.1f + std::sin(a) * 0.55f, 0.3f}, {0.2f, 0.2f, 0.18f},
               pal::METAL, {0, 0, i * 60.0f});
    }
    Solid(root, {0, 0.9f, 0}, {3.0f, 1.8f, 2.4f});
    return root;
}

GameObject& PizzaShop(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "PizzaShopModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.15f, 0}, {5.0f, 0.3f, 3.2f}, pal::STONE);
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 1.3f, 0.4f}, {4.6f, 2.4f, 2.2f}, pal::WALL_CREAM);
    m.CastShadows(false);
    Roof(m, {0, 2.5f, 0.4f}, 4.6f, 2.2f, pal::ROOF_RED);
    for (int i = 0; i < 7; ++i) {
        m.Part(PrimitiveMesh::Box, {-1.98f + i * 0.66f, 2.15f, -0.95f}, {0.66f, 0.1f, 0.8f},
               i % 2 == 0 ? pal::ROOF_RED : pal::WALL_WHITE, {-22, 0, 0});
    }
    Window(m, {-1.4f, 1.5f, -0.71f}, 0.8f);
    Window(m, {1.4f, 1.5f, -0.71f}, 0.8f);
    // The counter where customers are served, with a big pizza sign on top.
    m.Part(PrimitiveMesh::Box, {-1.6f, 0.6f, -1.2f}, {1.6f, 0.9f, 0.6f}, pal::WOOD);
    m.Part(PrimitiveMesh::Cylinder, {0, 3.4f, -0.2f}, {1.3f, 0.12f, 1.3f}, pal::CRUST, {80, 0, 0});
    m.Part(PrimitiveMesh::Cylinder, {0, 3.4f, -0.28f}, {1.1f, 0.04f, 1.1f}, pal::SAUCE, {80, 0, 0});
    m.Part(PrimitiveMesh::Sphere, {-0.3f, 3.5f, -0.33f}, {0.22f, 0.22f, 0.08f}, pal::CHEESE);
    m.Part(PrimitiveMesh::Sphere, {0.3f, 3.3f, -0.33f}, {0.22f, 0.22f, 0.08f}, pal::CHEESE);
    Solid(root, {0, 1.2f, 0}, {5.0f, 2.4f, 3.2f});
    return root;
}

namespace {
// A plant's harvest trigger: what the player's pick-up trigger meets when walking over it.
void PlantTrigger(GameObject& plant, float radius) {
    // A trigger reports overlaps without blocking, so the player can walk through the bed. Raising
    // the centre by the radius makes the sphere rest on the plant's origin instead of sinking
    // halfway into the soil.
    auto& trigger = plant.AddComponent<engine::SphereCollider>();
    trigger.isTrigger = true;
    trigger.radius = radius;
    trigger.center = {0, radius, 0};
}

// The sprout a mowed plant shows while it grows back; hidden while the plant is ripe.
GameObject& Sprout(ModelBuilder& m) {
    // Hangs from whatever the builder has pushed at the time. Call it with the plant pushed and
    // "Mature" already popped; inside "Mature" the sprout would vanish along with the ripe model
    // it replaces.
    GameObject& sprout = m.Group("Immature");
    m.Push(sprout);
    m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0}, {0.06f, 0.2f, 0.06f}, pal::LEAF);
    m.Part(PrimitiveMesh::Sphere, {0, 0.22f, 0}, {0.14f, 0.08f, 0.14f}, pal::LEAF);
    m.Pop();
    sprout.SetActive(false);
    return sprout;
}
}  // namespace

GameObject& WheatGarden(Scene& scene, Transform& parent, float size, int stalksPerSide) {
    GameObject& root = Root(scene, parent, "WheatGardenModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false).Part(PrimitiveMesh::Box, {0, 0.05f, 0}, {size, 0.1f, size}, pal::SOIL);
    for (int i = 0; i < stalksPerSide; ++i) {
        // Uses the same centres as the stalks, so the dark furrows run under the rows. With size 6
        // and 3 stalks per side they lie at z -2, 0 and 2.
        m.Part(PrimitiveMesh::Box, {0, 0.11f, -size * 0.5f + (i + 0.5f) * size / stalksPerSide},
               {size * 0.92f, 0.04f, 0.18f}, pal::SOIL_DARK);
    }
    const float step = size / static_cast<float>(stalksPerSide);
    for (int x = 0; x < stalksPerSide; ++x) {
        for (int z = 0; z < stalksPerSide; ++z) {
            GameObject& stalk =
                m.Group("Stalk", {-size * 0.5f + (x + 0.5f) * step, 0.1f, -size * 0.5f + (z + 0.5f) * step});
            stalk.SetTag(Tags::WHEAT);
            m.Push(stalk);
            GameObject& ripe = m.Group("Mature");
            m.Push(ripe);
            m.Part(PrimitiveMesh::Cylinder, {0, 0.35f, 0}, {0.08f, 0.7f, 0.08f}, pal::WHEAT_STEM);
            m.Part(PrimitiveMesh::Capsule, {0, 0.8f, 0}, {0.22f, 0.22f, 0.22f}, pal::WHEAT);
            m.Part(PrimitiveMesh::Cylinder, {0.12f, 0.3f, 0}, {0.05f, 0.5f, 0.05f}, pal::WHEAT_STEM, {0, 0, -20});
            m.Pop();
            GameObject& sprout = Sprout(m);
            m.Pop();
            // At 0.4 of the spacing, neighbouring triggers stay apart: a step of 2 gives a radius
            // of 0.8 and a gap of 0.4.
            PlantTrigger(stalk, step * 0.4f);
            auto& wheat = stalk.AddComponent<GameObjects::Wheat>();
            wheat.matureModel = ripe;
            wheat.immatureModel = sprout;
        }
    }
    return root;
}

GameObject& ToppingGarden(Scene& scene, Transform& parent, float size, int slot) {
    GameObject& root = Root(scene, parent, "ToppingGardenModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false).Part(PrimitiveMesh::Box, {0, 0.05f, 0}, {size, 0.1f, size}, pal::SOIL);
    m.Part(PrimitiveMesh::Box, {0, 0.12f, 0}, {size + 0.2f, 0.06f, 0.12f}, pal::WOOD);
    m.CastShadows(true);
    for (int x = 0; x < 3; ++x) {
        for (int z = 0; z < 3; ++z) {
            // With size 3.2 the plants stand at -1, 0 and 1 along both axes. The trigger radius of
            // size / 8 is then 0.4, so neighbours do not overlap.
            GameObject& plant = m.Group("Plant", {(x - 1) * size / 3.2f, 0.1f, (z - 1) * size / 3.2f});
            plant.SetTag(Tags::TOPPING);
            m.Push(plant);
            GameObject& ripe = m.Group("Mature");
            m.Push(ripe);
            m.Part(PrimitiveMesh::Sphere, {0, 0.28f, 0}, {0.55f, 0.45f, 0.55f}, pal::LEAF);
            // One fruit look per topping kind; the plant shows the stage's kind of its slot.
            std::vector<engine::Ref<GameObject>> fruits;
            // A plant carries a look for every topping kind, hidden at first, so the kind shown
            // can change without building anything. The position in the list must stay equal to
            // the topping index, which also picks the colour. Being children of "Mature", the
            // fruits disappear with it.
            for (int topping = 0; topping < ItemTypeExtension::TOPPING_TYPE_COUNT; ++topping) {
                GameObject& fruit = m.Group("Fruit");
                m.Push(fruit);
                m.Part(PrimitiveMesh::Sphere, {0.12f, 0.42f, -0.12f}, {0.16f, 0.16f, 0.16f}, ToppingColor(topping));
                m.Part(PrimitiveMesh::Sphere, {-0.14f, 0.38f, 0.08f}, {0.13f, 0.13f, 0.13f}, ToppingColor(topping));
                m.Pop();
                fruit.SetActive(false);
                fruits.emplace_back(fruit);
            }
            m.Pop();
            GameObject& sprout = Sprout(m);
            m.Pop();
            PlantTrigger(plant, size / 8.0f);
            plant.AddComponent<GameObjects::FactoryDistribution>();
            auto& maker = plant.AddComponent<GameObjects::ToppingMaker>();
            maker.matureModel = ripe;
            maker.immatureModel = sprout;
            maker.toppingNum = slot;
            maker.toppings = std::move(fruits);
        }
    }
    return root;
}

GameObject& AreaPad(Scene& scene, Transform& parent, Vector3 size, Color color) {
    GameObject& root = Root(scene, parent, "AreaPad");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.03f, 0}, {size.x, 0.04f, size.z}, color.WithAlpha(1.0f));
    // Inset by 0.125 on all four sides, which leaves a coloured border. Its top is at 0.0575
    // against the base's 0.05, so the two surfaces do not flicker. The footprint has to be larger
    // than 0.25 both ways.
    m.Part(PrimitiveMesh::Box, {0, 0.035f, 0}, {size.x - 0.25f, 0.045f, size.z - 0.25f}, Color::Hex(0xFFFFFF, 0.35f));
    return root;
}

GameObject& Floor(Scene& scene, Transform& parent, Color grass) {
    GameObject& root = Root(scene, parent, "Floor");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, -0.05f, 0}, {60.0f, 0.1f, 80.0f}, grass);
    // Paths joining the fields, the mill, the factories and the shop.
    m.Part(PrimitiveMesh::Box, {0, 0.005f, 1.0f}, {1.8f, 0.01f, 26.0f}, pal::PATH);
    // Raised by 0.001 over the first path, so the two do not flicker where they cross.
    m.Part(PrimitiveMesh::Box, {0, 0.006f, 6.2f}, {20.0f, 0.01f, 1.6f}, pal::PATH);
    m.Part(PrimitiveMesh::Box, {0, 0.006f, -3.6f}, {14.0f, 0.01f, 1.6f}, pal::PATH);
    return root;
}

GameObject& Fence(Scene& scene, Transform& parent, float halfWidth, float halfDepth) {
    GameObject& root = Root(scene, parent, "Fence");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    // Builds one side from point to point. The number of gaps is the length divided by 1.5,
    // rounded down: a side of 10 gets 6 gaps of about 1.67 and 7 posts. That number also divides
    // in the loop, so a side must be at least 1.5 long.
    const auto side = [&](Vector3 from, Vector3 to) {
        const Vector3 d = to - from;
        const float length = d.Magnitude();
        const int posts = static_cast<int>(length / 1.5f);
        // The rails are modelled along z, so the angle is measured from z: a side running toward
        // +x gives 90 degrees.
        const float yaw = std::atan2(d.x, d.z) * engine::mathf::RAD2DEG;
        m.Part(PrimitiveMesh::Box, (from + to) * 0.5f + Vector3{0, 0.55f, 0}, {0.08f, 0.12f, length}, pal::FENCE,
               {0, yaw, 0});
        m.Part(PrimitiveMesh::Box, (from + to) * 0.5f + Vector3{0, 0.3f, 0}, {0.08f, 0.12f, length}, pal::FENCE,
               {0, yaw, 0});
        for (int i = 0; i <= posts; ++i) {
            m.Part(PrimitiveMesh::Box, Vector3::Lerp(from, to, static_cast<float>(i) / posts) + Vector3{0, 0.4f, 0},
                   {0.16f, 0.8f, 0.16f}, pal::FENCE);
        }
    };
    const float w = halfWidth, d = halfDepth;
    side({-w, 0, -d}, {w, 0, -d});
    side({w, 0, -d}, {w, 0, d});
    side({w, 0, d}, {-w, 0, d});
    side({-w, 0, d}, {-w, 0, -d});
    // Solid walls just inside the fence keep the player on the field.
    const float t = 0.5f;
    // The inner face of a wall is on the fence line and its thickness goes outward: with d 10 this
    // one is centred at z -10.25 and spans -10 to -10.5. South and north are longer by t at both
    // ends, which closes the corners beside west and east.
    Solid(scene.CreateGameObject("WallSouth", &root.transform()), {0, 1, -d - t * 0.5f}, {2 * w + 2 * t, 2, t});
    Solid(scene.CreateGameObject("WallNorth", &root.transform()), {0, 1, d + t * 0.5f}, {2 * w + 2 * t, 2, t});
    Solid(scene.CreateGameObject("WallWest", &root.transform()), {-w - t * 0.5f, 1, 0}, {t, 2, 2 * d});
    Solid(scene.CreateGameObject("WallEast", &root.transform()), {w + t * 0.5f, 1, 0}, {t, 2, 2 * d});
    return root;
}

// Runs along z between the two points, with the rails 0.3 to either side of the middle x. The
// points' y is not used, and min.z must not exceed max.z.
GameObject& MinecartTrack(Scene& scene, Transform& parent, Vector3 min, Vector3 max) {
    GameObject& root = Root(scene, parent, "MinecartTrack");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    const float length = max.z - min.z;
    const float cx = (min.x + max.x) * 0.5f;
    m.Part(PrimitiveMesh::Box, {cx - 0.3f, 0.06f, (min.z + max.z) * 0.5f}, {0.08f, 0.08f, length}, pal::RAIL);
    m.Part(PrimitiveMesh::Box, {cx + 0.3f, 0.06f, (min.z + max.z) * 0.5f}, {0.08f, 0.08f, length}, pal::RAIL);
    for (float z = min.z; z <= max.z; z += 0.8f) {
        m.Part(PrimitiveMesh::Box, {cx, 0.03f, z}, {0.9f, 0.05f, 0.2f}, pal::WOOD_DARK);
    }
    return root;
}

GameObject& Tree(Scene& scene, Transform& parent, float height) {
    GameObject& root = Root(scene, parent, "Tree");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false).Part(PrimitiveMesh::Cylinder, {0, height * 0.3f, 0}, {0.3f, height * 0.6f, 0.3f},
                              pal::WOOD_DARK);
    m.CastShadows(true);
    // `height` sets the proportions and is not the top of the tree: the upper cone is centred at
    // 1.05 of it, so at 2.1 for a height of 2.
    m.Part(PrimitiveMesh::Cone, {0, height * 0.75f, 0}, {height * 0.7f, height * 0.6f, height * 0.7f},
           Color::Hex(0x3E8E4A));
    m.Part(PrimitiveMesh::Cone, {0, height * 1.05f, 0}, {height * 0.5f, height * 0.5f, height * 0.5f},
           Color::Hex(0x4FA35A));
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

}  // namespace scene::models
