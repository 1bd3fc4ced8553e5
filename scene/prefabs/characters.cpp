/*
 * Builds the people and vehicles from primitives and, for some, attaches the Animator clips that
 * move their limbs. Person is the shared figure: it makes the named groups Body, ArmL, ArmR, LegL
 * and LegR, and clips reach them by path from the object holding the Animator, such as
 * "Body/ArmR". A group wrapped around the person lengthens that path, which is why Customer and
 * Shopkeeper go through "Figure/" and AnimateHuman takes a prefix. Renaming or nesting a group
 * therefore means changing the clip paths too.
 */
#include "scene/prefabs/characters.h"

#include <string>
#include <utility>

#include "engine/render/animator.h"
#include "engine/render/model_builder.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/shop/pizzas_shop_customer.h"
#include "game_objects/view/occluder_fade.h"
#include "scene/palette.h"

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

GameObject& Root(Scene& scene, Transform& parent, const char* name) { return scene.CreateGameObject(name, &parent); }

// Heights are measured from legTop, so a seated person is the same figure lowered by 0.2 on
// shorter legs: the head's centre is at 1.65 standing and 1.45 seated. Face and apron look toward
// -z, and the apron is drawn whatever the shirt.
void Person(ModelBuilder& m, Color shirt, Color hat, bool chefHat, bool seated) {
    const float legTop = seated ? 0.55f : 0.75f;
    GameObject& body = m.Group("Body");
    m.Push(body);
    m.CastShadows(true).Part(PrimitiveMesh::Capsule, {0, legTop + 0.3f, 0}, {0.5f, 0.32f, 0.38f}, shirt);
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, legTop + 0.22f, -0.17f}, {0.44f, 0.42f, 0.05f}, pal::CHEF_WHITE);  // apron
    m.Part(PrimitiveMesh::Sphere, {0, legTop + 0.9f, 0}, {0.42f, 0.42f, 0.42f}, pal::SKIN);
    m.Part(PrimitiveMesh::Sphere, {-0.08f, legTop + 0.93f, -0.2f}, {0.05f, 0.06f, 0.04f}, pal::TYRE);
    m.Part(PrimitiveMesh::Sphere, {0.08f, legTop + 0.93f, -0.2f}, {0.05f, 0.06f, 0.04f}, pal::TYRE);
    if (chefHat) {
        m.Part(PrimitiveMesh::Cylinder, {0, legTop + 1.15f, 0}, {0.34f, 0.16f, 0.34f}, hat);
        m.Part(PrimitiveMesh::Sphere, {0, legTop + 1.3f, 0}, {0.46f, 0.3f, 0.46f}, hat);
    } else {
        m.Part(PrimitiveMesh::Sphere, {0, legTop + 1.02f, 0.02f}, {0.44f, 0.26f, 0.44f}, hat);
    }
    // The group's origin is the shoulder and the arm hangs 0.2 below it, so rotating the group
    // swings the arm from the shoulder instead of spinning it about its middle. The legs use the
    // hip in the same way.
    GameObject& armL = m.Group("ArmL", {-0.3f, legTop + 0.5f, 0});
    m.Push(armL);
    m.Part(PrimitiveMesh::Capsule, {0, -0.2f, 0}, {0.14f, 0.2f, 0.14f}, shirt);
    m.Pop();
    GameObject& armR = m.Group("ArmR", {0.3f, legTop + 0.5f, 0});
    m.Push(armR);
    m.Part(PrimitiveMesh::Capsule, {0, -0.2f, 0}, {0.14f, 0.2f, 0.14f}, shirt);
    m.Pop();
    // Closes Body before the legs are made: the arms bob along with the body, while the feet stay
    // on the ground.
    m.Pop();
    GameObject& legL = m.Group("LegL", {-0.12f, legTop, 0});
    m.Push(legL);
    m.Part(PrimitiveMesh::Capsule, {0, -legTop * 0.5f, 0}, {0.17f, legTop * 0.5f, 0.17f}, pal::TROUSERS);
    m.Pop();
    GameObject& legR = m.Group("LegR", {0.12f, legTop, 0});
    m.Push(legR);
    m.Part(PrimitiveMesh::Capsule, {0, -legTop * 0.5f, 0}, {0.17f, legTop * 0.5f, 0.17f}, pal::TROUSERS);
    m.Pop();
}
}  // namespace

// Grade 0 walks, 1 rides the scooter and 2 the bike. The name and the vehicle treat a higher grade
// as the bike, but the seated pose asks for exactly 2, so a new grade has to be added at each of
// these tests.
GameObject& Baker(Scene& scene, Transform& parent, int grade) {
    GameObject& root = Root(scene, parent, grade == 0 ? "BakerOnFoot" : (grade == 1 ? "BakerOnScooter" : "BakerOnBike"));
    ModelBuilder m(scene, root.transform());
    if (grade == 0) {
        Person(m, pal::APRON, pal::CHEF_WHITE, true, false);
        return root;
    }
    // Riders stand a little higher on their deck or saddle.
    GameObject& rider = m.Group("Rider", {0, grade == 1 ? 0.18f : 0.25f, 0});
    m.Push(rider);
    Person(m, pal::APRON, pal::CHEF_WHITE, true, grade == 2);
    m.Pop();
    GameObject& wheels = m.Group("Wheels");
    m.Push(wheels);
    if (grade == 1) {
        m.Part(PrimitiveMesh::Box, {0, 0.12f, 0}, {0.3f, 0.06f, 1.0f}, pal::SCOOTER);
        m.Part(PrimitiveMesh::Cylinder, {0, 0.6f, 0.52f}, {0.06f, 1.1f, 0.06f}, pal::METAL, {-12, 0, 0});
        m.Part(PrimitiveMesh::Box, {0, 1.15f, 0.62f}, {0.6f, 0.06f, 0.06f}, pal::METAL_DARK);
        // The quarter turn about z lays the cylinder's axis along x. The centre is at half the
        // diameter, 0.1 for 0.2 here and 0.3 for 0.6 on the bike, so the tyres touch y 0.
        m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, 0.5f}, {0.2f, 0.08f, 0.2f}, pal::TYRE, {0, 0, 90});
        m.Part(PrimitiveMesh::Cylinder, {0, 0.1f, -0.5f}, {0.2f, 0.08f, 0.2f}, pal::TYRE, {0, 0, 90});
    } else {
        m.Part(PrimitiveMesh::Box, {0, 0.55f, 0}, {0.32f, 0.3f, 1.1f}, pal::BIKE);
        m.Part(PrimitiveMesh::Box, {0, 0.78f, -0.15f}, {0.36f, 0.1f, 0.5f}, pal::TYRE);
        m.Part(PrimitiveMesh::Box, {0, 1.05f, 0.55f}, {0.8f, 0.07f, 0.07f}, pal::METAL_DARK);
        m.Part(PrimitiveMesh::Cylinder, {0, 0.3f, 0.62f}, {0.6f, 0.14f, 0.6f}, pal::TYRE, {0, 0, 90});
        m.Part(PrimitiveMesh::Cylinder, {0, 0.3f, -0.62f}, {0.6f, 0.14f, 0.6f}, pal::TYRE, {0, 0, 90});
        m.Part(PrimitiveMesh::Box, {0, 0.95f, -0.75f}, {0.6f, 0.5f, 0.5f}, pal::APRON);  // delivery box
    }
    m.Pop();
    return root;
}

namespace {
engine::AnimatorClip Clip(const std::string& part, engine::ClipKind kind, Vector3 axis, float amplitude,
                          float frequency, float phase, const char* parameter) {
    engine::AnimatorClip clip;
    clip.part = part;
    clip.kind = kind;
    clip.axis = axis;
    clip.amplitude = amplitude;
    clip.frequency = frequency;
    clip.phase = phase;
    clip.parameter = parameter;
    return clip;
}

// The person is built with its face toward -z; turned inside "Figure" the model faces +z, so that
// turning the root toward where it goes shows its face that way.
constexpr const char* FIGURE = "Figure/";
// Goes together with FIGURE: the clips put that constant before their paths, so it has to stay the
// group's name plus a slash.
void TurnedPerson(ModelBuilder& m, Color shirt, Color hat, bool chefHat) {
    GameObject& figure = m.Group("Figure", {}, {0, 180, 0});
    m.Push(figure);
    Person(m, shirt, hat, chefHat, false);
    m.Pop();
}

// Talking: the right arm waves the words along and the body nods with them.
void AddTalkingClips(engine::Animator& animator) {
    // The flag's name comes from PizzasShopCustomer, but the shopkeeper gets these clips without
    // that component, so something else has to set the flag on its Animator.
    const char* talking = GameObjects::PizzasShopCustomer::IS_TALKING;
    // Swings about the forward axis, so the arm moves sideways; the walking swing in Customer
    // turns about the right axis and goes back and forth.
    animator.AddClip(Clip(std::string(FIGURE) + "Body/ArmR", engine::ClipKind::Swing, Vector3::Forward(), 35.0f,
                          1.6f, 0.0f, talking));
    animator.AddClip(Clip(std::string(FIGURE) + "Body", engine::ClipKind::Bob, Vector3::Up(), 0.04f, 2.4f, 0.0f,
                          talking));
    animator.AddClip(Clip(std::string(FIGURE) + "Body", engine::ClipKind::Bob, Vector3::Up(), 0.02f, 0.8f, 0.0f, ""));
}
}  // namespace

GameObject& Customer(Scene& scene, Transform& parent, Color shirt) {
    GameObject& root = Root(scene, parent, "Customer");
    ModelBuilder m(scene, root.transform());
    TurnedPerson(m, shirt, Color::Hex(0x5A3B2A), false);
    auto& animator = root.AddComponent<engine::Animator>();
    const char* walking = GameObjects::PizzasShopCustomer::IS_WALKING;
    const std::string figure = FIGURE;
    // An arm shares its phase with the opposite leg, as in a natural walk: LegL and ArmR at 0,
    // LegR and ArmL half a cycle apart at 180.
    for (const auto& [part, phase] : {std::pair{"LegL", 0.0f}, {"LegR", 180.0f}, {"Body/ArmL", 180.0f},
                                       {"Body/ArmR", 0.0f}}) {
        const bool arm = std::string(part).starts_with("Body/");
        animator.AddClip(Clip(figure + part, engine::ClipKind::Swing, Vector3::Right(), arm ? 21.0f : 26.0f, 2.0f,
                              phase, walking));
    }
    AddTalkingClips(animator);
    root.AddComponent<GameObjects::PizzasShopCustomer>();
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

GameObject& Shopkeeper(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "Shopkeeper");
    ModelBuilder m(scene, root.transform());
    TurnedPerson(m, pal::APRON, pal::CHEF_WHITE, true);
    AddTalkingClips(root.AddComponent<engine::Animator>());
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

// Legs and arms swing while walking and faster while running; the body breathes when idle.
void AnimateHuman(GameObject& model, const std::string& prefix) {
    // `prefix` is the path from `model` to the object that holds the person, with its closing
    // slash: empty when the person hangs from the model itself, "Rider/" for one inside a "Rider"
    // group.
    auto& animator = model.AddComponent<engine::Animator>();
    const auto swing = [&](const std::string& part, float amplitude, float frequency, float phase,
                           const char* parameter) {
        engine::AnimatorClip clip;
        clip.part = prefix + part;
        clip.kind = engine::ClipKind::Swing;
        clip.axis = Vector3::Right();
        clip.amplitude = amplitude;
        clip.frequency = frequency;
        clip.phase = phase;
        clip.parameter = parameter;
        animator.AddClip(clip);
    };
    for (const char* parameter : {GameObjects::HumanAnimation::IS_WALK, GameObjects::HumanAnimation::IS_RUN}) {
        // Compared as a std::string because == on two const char pointers would compare addresses,
        // not text.
        const bool run = std::string(parameter) == GameObjects::HumanAnimation::IS_RUN;
        // Walking swings the legs by 26 and the arms by 0.8 of that, 20.8; running by 42 and 33.6.
        // Both sets are registered side by side, and the parameter tells which one plays.
        const float amplitude = run ? 42.0f : 26.0f;
        const float frequency = run ? 3.2f : 2.0f;
        swing("LegL", amplitude, frequency, 0.0f, parameter);
        swing("LegR", amplitude, frequency, 180.0f, parameter);
        swing("Body/ArmL", amplitude * 0.8f, frequency, 180.0f, parameter);
        swing("Body/ArmR", amplitude * 0.8f, frequency, 0.0f, parameter);
    }
    engine::AnimatorClip breathe;
    breathe.part = prefix + "Body";
    breathe.kind = engine::ClipKind::Bob;
    breathe.amplitude = 0.02f;
    breathe.frequency = 0.8f;
    animator.AddClip(breathe);
    model.AddComponent<GameObjects::HumanAnimation>().controller = animator;
}

GameObject& Worker(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "WorkerModel");
    ModelBuilder m(scene, root.transform());
    // Overalls and a cap set the worker apart from the baker's apron and chef's hat.
    Person(m, Color::Hex(0x3F7CC4), Color::Hex(0xF2B233), false, false);
    AnimateHuman(root, "");
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

GameObject& Minecart(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "MinecartModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 0.5f, 0}, {0.8f, 0.5f, 1.1f}, pal::METAL_DARK);
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 0.78f, 0}, {0.9f, 0.08f, 1.2f}, pal::METAL);
    for (int i = 0; i < 4; ++i) {
        // i < 2 picks the sign of x and the parity of i the sign of z, so 0 to 3 give (-, -), (-,
        // +), (+, -) and (+, +), one wheel per corner.
        m.Part(PrimitiveMesh::Cylinder, {i < 2 ? -0.42f : 0.42f, 0.2f, i % 2 == 0 ? -0.35f : 0.35f}, {0.3f, 0.08f, 0.3f},
               pal::TYRE, {0, 0, 90});
    }
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

GameObject& Tractor(Scene& scene, Transform& parent) {
    GameObject& root = Root(scene, parent, "TractorModel");
    ModelBuilder m(scene, root.transform());
    m.CastShadows(false);
    m.CastShadows(true).Part(PrimitiveMesh::Box, {0, 0.7f, 0.2f}, {1.1f, 0.6f, 1.6f}, Color::Hex(0xD9473B));
    m.CastShadows(false);
    m.Part(PrimitiveMesh::Box, {0, 1.25f, -0.25f}, {0.9f, 0.7f, 0.8f}, Color::Hex(0xD9473B));
    // Wider than the cab by 0.02 but shorter in z, so the glass shows as a pane on both sides.
    m.Part(PrimitiveMesh::Box, {0, 1.3f, -0.25f}, {0.92f, 0.45f, 0.6f}, Color::Hex(0x9ED6F0));
    m.Part(PrimitiveMesh::Cylinder, {0.3f, 1.3f, 0.75f}, {0.12f, 0.6f, 0.12f}, pal::METAL_DARK);
    // The three wheel sizes sit at different heights yet share a lowest point: 0.55 - 0.5, 0.35 -
    // 0.3 and 0.3 - 0.25 all give 0.05. Changing a diameter means changing its height too.
    m.Part(PrimitiveMesh::Cylinder, {-0.62f, 0.55f, -0.4f}, {1.0f, 0.3f, 1.0f}, pal::TYRE, {0, 0, 90});
    m.Part(PrimitiveMesh::Cylinder, {0.62f, 0.55f, -0.4f}, {1.0f, 0.3f, 1.0f}, pal::TYRE, {0, 0, 90});
    m.Part(PrimitiveMesh::Cylinder, {-0.55f, 0.35f, 0.75f}, {0.6f, 0.25f, 0.6f}, pal::TYRE, {0, 0, 90});
    m.Part(PrimitiveMesh::Cylinder, {0.55f, 0.35f, 0.75f}, {0.6f, 0.25f, 0.6f}, pal::TYRE, {0, 0, 90});
    // The trailer behind, its bed just under the lowest layer of packages (2 across, 3 deep).
    m.Part(PrimitiveMesh::Box, {0, 0.45f, -0.75f}, {0.12f, 0.08f, 0.5f}, pal::METAL_DARK);
    // The bed's top is at 0.62 + 0.06 = 0.68, the height from which packages have to be stacked.
    m.Part(PrimitiveMesh::Box, {0, 0.62f, -1.55f}, {0.95f, 0.12f, 1.15f}, pal::WOOD);
    m.Part(PrimitiveMesh::Box, {-0.45f, 0.8f, -1.55f}, {0.05f, 0.3f, 1.15f}, pal::WOOD_DARK);
    m.Part(PrimitiveMesh::Box, {0.45f, 0.8f, -1.55f}, {0.05f, 0.3f, 1.15f}, pal::WOOD_DARK);
    m.Part(PrimitiveMesh::Box, {0, 0.8f, -2.1f}, {0.95f, 0.3f, 0.05f}, pal::WOOD_DARK);
    m.Part(PrimitiveMesh::Cylinder, {-0.5f, 0.3f, -1.55f}, {0.5f, 0.15f, 0.5f}, pal::TYRE, {0, 0, 90});
    m.Part(PrimitiveMesh::Cylinder, {0.5f, 0.3f, -1.55f}, {0.5f, 0.15f, 0.5f}, pal::TYRE, {0, 0, 90});
    GameObjects::OccluderFade::AddTo(root);
    return root;
}

}  // namespace scene::models
