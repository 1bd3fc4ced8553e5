#include "scene/factory_scene.h"

#include <fmt/format.h>

#include <string>

#include "core/scene_names.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/animator.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "game_objects/hud/tutorial.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"
#include "game_objects/view/look_at_main_camera.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/models.h"
#include "scene/ui_panels.h"

namespace scene {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Transform;
using engine::Vector3;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

GameObject& Place(Scene& scene, std::string name, Transform& parent, Vector3 position, float yaw = 0.0f) {
    GameObject& go = scene.CreateGameObject(std::move(name), &parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalRotation(engine::Quaternion::AngleAxis(yaw, Vector3::Up()));
    return go;
}

// A trigger area the player stands in, recognised by its tag, with a pad that shows where it is.
GameObject& Area(Scene& scene, std::string name, Transform& parent, Vector3 position, Vector3 size, engine::Color color,
                 const char* tag) {
    GameObject& area = Place(scene, std::move(name), parent, position);
    area.SetTag(tag);
    auto& trigger = area.AddComponent<engine::BoxCollider>();
    trigger.isTrigger = true;
    trigger.size = {size.x, 1.5f, size.z};
    trigger.center = {0, 0.75f, 0};
    models::AreaPad(scene, area.transform(), size, color);
    return area;
}

engine::ParticleSettings Confetti(bool big) {
    engine::ParticleSettings s;
    s.maxParticles = big ? 160 : 96;
    s.burst = big ? 140 : 80;
    s.lifetime = 2.2f;
    s.speed = big ? 9.0f : 7.0f;
    s.spread = 40.0f;
    s.gravity = {0, -6.0f, 0};
    s.drag = 0.6f;
    s.startSize = 0.22f;
    s.endSize = 0.12f;
    s.startColor = engine::Color::Hex(0xFFD23F);
    s.endColor = engine::Color::Hex(0xE2483D, 0.0f);
    s.mesh = engine::PrimitiveMesh::Box;
    return s;
}

engine::Prefab EffectPrefab(std::string name, engine::ParticleSettings settings) {
    settings.stopAction = engine::ParticleStopAction::Destroy;
    return {name, [name, settings](Scene& scene, Transform* parent) -> GameObject& {
                GameObject& go = scene.CreateGameObject(name, parent);
                go.AddComponent<engine::ParticleSystem>(settings);
                return go;
            }};
}

engine::ParticleSettings Sparkle(engine::Color color) {
    engine::ParticleSettings s;
    s.burst = 40;
    s.maxParticles = 48;
    s.lifetime = 0.9f;
    s.speed = 4.0f;
    s.spread = 60.0f;
    s.radius = 0.6f;
    s.gravity = {0, -3.0f, 0};
    s.startSize = 0.25f;
    s.startColor = color;
    s.endColor = color.WithAlpha(0.0f);
    s.mesh = engine::PrimitiveMesh::Sphere;
    return s;
}

// Legs and arms swing while walking and faster while running; the body breathes when idle.
void AnimateHuman(GameObject& model, const std::string& prefix) {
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
        const bool run = std::string(parameter) == GameObjects::HumanAnimation::IS_RUN;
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

GameObjects::PlayerMove& BuildPlayer(Scene& scene) {
    GameObject& root = scene.CreateGameObject("Player");
    root.SetTag(Tags::PLAYER);
    root.transform().SetPosition(lay::PLAYER_START);
    auto& body = root.AddComponent<engine::Rigidbody>();
    body.useGravity = false;
    body.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.45f;
    capsule.height = 1.7f;
    capsule.center = {0, 0.85f, 0};
    auto& move = root.AddComponent<GameObjects::PlayerMove>();
    auto& player = root.AddComponent<GameObjects::Player>();
    player.playerMove = move;

    const char* prefixes[3] = {"", "Rider/", "Rider/"};
    Ref<GameObjects::HumanAnimation> models[3];
    for (int grade = 0; grade < 3; ++grade) {
        GameObject& model = models::Baker(scene, root.transform(), grade);
        AnimateHuman(model, prefixes[grade]);
        models[grade] = model.GetComponent<GameObjects::HumanAnimation>();
    }
    player.modelNormal1 = models[0];
    player.modelNormal2 = models[1];
    player.modelNormal3 = models[2];
    // The backpack sits behind the shoulders, a little higher on the bike's saddle.
    GameObject& backpack = scene.CreateGameObject("Backpack", &root.transform());
    player.backpackContainer = backpack;
    player.backpackContainerLocalPositionGrade1 = {0, 0.95f, -0.34f};
    player.backpackContainerLocalPositionGrade2 = {0, 1.13f, -0.34f};
    player.backpackContainerLocalPositionGrade3 = {0, 1.05f, -0.95f};
    return move;
}

engine::VirtualCamera& Camera(Scene& scene, const char* name, Vector3 position, Vector3 lookAt, float fov) {
    GameObject& go = scene.CreateGameObject(name);
    go.transform().SetPosition(position);
    go.transform().LookAt(lookAt);
    auto& camera = go.AddComponent<engine::VirtualCamera>();
    camera.fieldOfView = fov;
    camera.priority = 0;
    return camera;
}

void BuildCameras(Scene& scene, Game& game, GameObject& player) {
    const Vector3 playerAt = lay::PLAYER_START;
    auto& main = Camera(scene, GameObjects::LookAtMainCamera::MAIN_CAMERA_NAME, playerAt + lay::MAIN_CAMERA_OFFSET,
                        playerAt, lay::MAIN_CAMERA_FOV);
    main.follow = player;
    main.followOffset = lay::MAIN_CAMERA_OFFSET;
    game.mainCamera = main;
    auto& focus = Camera(scene, "Facility Focus vcam", playerAt + lay::MAIN_CAMERA_OFFSET * 0.85f, playerAt,
                         lay::MAIN_CAMERA_FOV);
    focus.followOffset = lay::MAIN_CAMERA_OFFSET * 0.85f;
    game.facilityFocusCamera = focus;
    const Vector3 board = lay::KITCHEN + lay::KITCHEN_ROLLING_OFFSET;
    game.makePizzaCamera = Camera(scene, "Make Pizza vcam 1", lay::KITCHEN + lay::KITCHEN_CAMERA1_OFFSET, board, 45.0f);
    game.makePizzaCamera2 =
        Camera(scene, "Make Pizza vcam 2", lay::KITCHEN + lay::KITCHEN_CAMERA2_OFFSET, board, 45.0f);
    game.makePizzaCamera3 = Camera(scene, "Make Pizza vcam 3", lay::KITCHEN + lay::KITCHEN_CAMERA3_OFFSET,
                                   lay::KITCHEN + lay::KITCHEN_OVEN_OFFSET + Vector3{0, 0.8f, 0}, 45.0f);
}

void BuildGardens(Scene& scene, Game& game, Transform& world) {
    GameObject& wheat = Place(scene, "Wheat Gardens", world, {});
    for (int i = 0; i < lay::WHEAT_GARDEN_COUNT; ++i) {
        GameObject& garden =
            Place(scene, fmt::format("Wheat Garden {}", i + 1), wheat.transform(), lay::WHEAT_GARDENS[i]);
        models::WheatGarden(scene, garden.transform(), lay::WHEAT_GARDEN_SIZE, lay::WHEAT_STALKS_PER_SIDE);
        game.WheatGardens.emplace_back(garden);
    }
    if (!game.WheatGardens.empty()) game.SetActiveGarden(game.WheatGardens.front().Get());
    std::vector<Ref<GameObject>>* slots[3] = {&game.Topping1Gardens, &game.Topping2Gardens, &game.Topping3Gardens};
    for (int slot = 0; slot < 3; ++slot) {
        GameObject& group = Place(scene, fmt::format("Topping Slot {}", slot + 1), world, {});
        game.ToppingGardens.emplace_back(group);
        for (int i = 0; i < lay::TOPPING_GARDENS_PER_SLOT; ++i) {
            GameObject& garden = Place(scene, fmt::format("Topping Garden {}-{}", slot + 1, i + 1), group.transform(),
                                       lay::TOPPING_GARDENS[slot][i]);
            models::ToppingGarden(scene, garden.transform(), lay::TOPPING_GARDEN_SIZE);
            slots[slot]->emplace_back(garden);
        }
    }
}

void BuildFacilities(Scene& scene, Game& game, Transform& world) {
    GameObject& mill = Place(scene, "Mill", world, lay::MILL);
    models::Mill(scene, mill.transform());
    Area(scene, "Mill Receive Area", world, lay::MILL_RECEIVE_AREA, {2.2f, 0, 1.6f}, pal::AREA_RECEIVE, "Mill");
    Area(scene, "Mill Distribution Area", world, lay::MILL_DISTRIBUTION_AREA, {1.8f, 0, 1.8f}, pal::AREA_PICKUP,
         "Untagged");
    Area(scene, "Mill Contribution Area", world, lay::MILL_CONTRIBUTION_AREA, {1.6f, 0, 1.6f}, pal::AREA_CONTRIBUTE,
         "ContributionArea");
    game.mill = mill;

    const engine::Color roofs[lay::PIZZA_FACTORY_COUNT] = {pal::ROOF_RED, pal::ROOF_GREEN, pal::ROOF_BLUE,
                                                           engine::Color::Hex(0xB565C9)};
    for (int i = 0; i < lay::PIZZA_FACTORY_COUNT; ++i) {
        GameObject& factory = Place(scene, fmt::format("Pizza Factory {}", i + 1), world, lay::PIZZA_FACTORIES[i]);
        models::PizzaFactory(scene, factory.transform(), roofs[i]);
        Area(scene, "Receive Area", factory.transform(), lay::FACTORY_RECEIVE_OFFSET, {1.5f, 0, 1.4f},
             pal::AREA_RECEIVE, "PizzasFactory");
        Area(scene, "Distribution Area", factory.transform(), lay::FACTORY_DISTRIBUTION_OFFSET, {1.5f, 0, 1.4f},
             pal::AREA_PICKUP, "Untagged");
        Area(scene, "Contribution Area", factory.transform(), lay::FACTORY_CONTRIBUTION_OFFSET, {1.4f, 0, 1.2f},
             pal::AREA_CONTRIBUTE, "ContributionArea");
        game.pizzaFactories.emplace_back(&factory.AddComponent<GameObjects::PizzasFactory>());
    }

    GameObject& shop = Place(scene, "Factory Shop", world, lay::FACTORY_SHOP);
    models::FactoryShop(scene, shop.transform());
    Area(scene, "Factory Shop Contribution Area", world, lay::FACTORY_SHOP_CONTRIBUTION_AREA, {2.0f, 0, 1.6f},
         pal::AREA_CONTRIBUTE, "ContributionArea");
    game.factoryShop = shop;

    GameObject& pizzaShop = Place(scene, "Pizza Shop", world, lay::PIZZA_SHOP);
    models::PizzaShop(scene, pizzaShop.transform());
    Area(scene, "Pizza Shop Counter Area", world, lay::PIZZA_SHOP_COUNTER_AREA, {1.8f, 0, 1.6f}, pal::AREA_SHOP,
         "PizzasShop");
    GameObject& customers = Place(scene, "Customers", world, {});
    const engine::Color shirts[4] = {engine::Color::Hex(0x5DA9E9), engine::Color::Hex(0x7BD389),
                                     engine::Color::Hex(0xB565C9), engine::Color::Hex(0xF2A541)};
    for (size_t i = 0; i < lay::CUSTOMER_POSITIONS.size(); ++i) {
        GameObject& spot =
            Place(scene, fmt::format("Customer Position {}", i + 1), customers.transform(), lay::CUSTOMER_POSITIONS[i]);
        GameObject& customer = models::Customer(scene, spot.transform(), shirts[i]);
        AnimateHuman(customer, "");
        // Nobody waits until the first pizza is sold.
        customer.SetActive(false);
    }
    game.pizzaShop = pizzaShop;

    models::MinecartTrack(scene, world, lay::MINECART_TRACK_MIN, lay::MINECART_TRACK_MAX);
    GameObject& minecart = Place(scene, "Minecart Controller", world, {});
    GameObject& cart =
        Place(scene, "Minecart", minecart.transform(),
              {(lay::MINECART_TRACK_MIN.x + lay::MINECART_TRACK_MAX.x) * 0.5f, 0, lay::MINECART_TRACK_MIN.z});
    models::Minecart(scene, cart.transform());
    cart.SetActive(false);  // bought in a later stage
    game.minecartController = minecart;

    GameObject& workers = Place(scene, "Worker Controller", world, {});
    Place(scene, "Worker Home", workers.transform(), lay::WORKER_HOME);
    Place(scene, "Worker Mill Spot", workers.transform(), lay::WORKER_MILL_SPOT);
    game.workerController = workers;

    game.tractorPrefab = {"Tractor", [](Scene& s, Transform* parent) -> GameObject& {
                              GameObject& tractor = s.CreateGameObject("Tractor", parent);
                              models::Tractor(s, tractor.transform());
                              return tractor;
                          }};
}

void BuildSurroundings(Scene& scene, Game& game, Transform& world) {
    const engine::Color grounds[3] = {pal::GRASS, pal::GRASS_ALT, pal::GRASS_ALT2};
    for (int i = 0; i < 3; ++i) {
        GameObject& floor = models::Floor(scene, world, grounds[i]);
        floor.SetName(fmt::format("Stage Floor {}", i + 1));
        game.stageFloors.emplace_back(floor);
    }
    models::Fence(scene, world, lay::FIELD_HALF_WIDTH, lay::FIELD_HALF_DEPTH);
    const Vector3 trees[] = {{-13, 0, -12},  {-13.5f, 0, -2}, {-12.5f, 0, 9}, {13, 0, -10},    {13.5f, 0, 0},
                             {12.8f, 0, 11}, {-6, 0, 19},     {7, 0, 19.5f},  {-8, 0, -19.5f}, {5, 0, -19}};
    for (size_t i = 0; i < std::size(trees); ++i) {
        GameObject& tree = models::Tree(scene, world, 2.2f + static_cast<float>(i % 3) * 0.5f);
        tree.transform().SetLocalPosition(trees[i]);
    }
    GameObject& kitchen = Place(scene, "Make Pizza Kitchen", world, lay::KITCHEN);
    models::Kitchen(scene, kitchen.transform());
}

}  // namespace

void BuildFactoryScene(Scene& scene) {
    GameObject& controller = scene.CreateGameObject("Game Controller");
    controller.SetTag(Tags::GAME_CONTROLLER);
    Game& game = controller.AddComponent<Game>();
    game.wheatPackagePrefab = models::WheatPackagePrefab();
    game.flourPrefab = models::FlourPrefab();
    for (int i = 0; i < 9; ++i) {
        game.carryTopingPrefabs.push_back(models::CarryToppingPrefab(i));
        game.topingPrefabs.push_back(models::ToppingPiecePrefab(i));
    }
    game.pizzaPrefabs.push_back(models::PizzaPrefab());
    game.activatedParticle = EffectPrefab("Activated Effect", Sparkle(engine::Color::Hex(0x7BD389)));
    game.gradeUpParticle = EffectPrefab("Grade Up Effect", Sparkle(engine::Color::Hex(0xFFD23F)));

    GameObject& world = scene.CreateGameObject("Factory");
    BuildSurroundings(scene, game, world.transform());
    BuildGardens(scene, game, world.transform());
    BuildFacilities(scene, game, world.transform());

    GameObjects::PlayerMove& move = BuildPlayer(scene);
    game.playerMove = move;
    BuildCameras(scene, game, move.gameObject());

    // The clear effects burst over the player's view when they are switched on.
    for (const bool firstStage : {false, true}) {
        GameObject& effect =
            scene.CreateGameObject(firstStage ? "Clear Effect Stage 1" : "Clear Effect", &move.transform());
        effect.transform().SetLocalPosition({0, 1.5f, 1.0f});
        effect.SetActive(false);
        effect.AddComponent<engine::ParticleSystem>(Confetti(firstStage));
        (firstStage ? game.clearStageEffectStage1 : game.clearStageEffect) = effect;
    }

    BuildScreenUi(scene, game);
    scene.CreateGameObject("Tutorial").AddComponent<Tutorial>();
}

}  // namespace scene
