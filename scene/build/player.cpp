/*
 * Builds the player as one physics body with a model for each grade, a backpack and two held
 * effects beneath it, then the cameras and the stage-clear confetti that belong to it. BuildPlayer
 * publishes the movement component in the controller, and the other two functions read it back
 * from there to find the player. That makes BuildPlayer the required first call, while the order
 * of the other two is free.
 */
#include "scene/build/player.h"

#include <array>
#include <cassert>

#include "core/scene_names.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "game_objects/view/baker_view.h"
#include "game_objects/game/game.h"
#include "game_objects/player/human_animation.h"
#include "game_objects/player/player.h"
#include "game_objects/player/player_move.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/characters.h"
#include "scene/prefabs/effects.h"

namespace scene::build {

using engine::GameObject;
using engine::Ref;
using engine::Scene;
using engine::Vector3;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// The count follows the backpack table, but the model and backpack fields in BuildPlayer are
// assigned one by one, so another grade needs new lines there too. It also needs its own path
// below: a missing entry would be a null pointer.
constexpr int GRADE_COUNT = static_cast<int>(lay::BACKPACK_OF_GRADE.size());
// Where each grade's model keeps the person that the animator moves.
constexpr std::array<const char*, GRADE_COUNT> PERSON_OF_GRADE{"", "Rider/", "Rider/"};


}  // namespace

void BuildPlayer(Scene& scene, Game& game) {
    GameObject& root = scene.CreateGameObject("Player");
    root.SetTag(Tags::PLAYER);
    root.transform().SetPosition(lay::PLAYER_START);
    auto& body = root.AddComponent<engine::Rigidbody>();
    // Without gravity and with Y frozen the body keeps its starting height, and with rotation
    // frozen a collision cannot tip it over.
    body.useGravity = false;
    body.constraints = engine::RigidbodyConstraints::FreezePositionY | engine::RigidbodyConstraints::FreezeRotation;
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = lay::PLAYER_CAPSULE_RADIUS;
    capsule.height = lay::PLAYER_CAPSULE_HEIGHT;
    // Raised by half its height, the capsule stands on the root's origin, which is therefore at
    // the player's feet.
    capsule.center = {0, lay::PLAYER_CAPSULE_HEIGHT * 0.5f, 0};
    auto& move = root.AddComponent<GameObjects::PlayerMove>();
    auto& player = root.AddComponent<GameObjects::Player>();
    root.AddComponent<GameObjects::BakerView>();
    player.playerMove = move;

    std::array<Ref<GameObjects::HumanAnimation>, GRADE_COUNT> models;
    // Every grade's model is made here at load, all under the same root. The animation component
    // is looked up after AnimateHuman has prepared the model.
    for (int grade = 0; grade < GRADE_COUNT; ++grade) {
        GameObject& model = models::Baker(scene, root.transform(), grade);
        models::AnimateHuman(model, PERSON_OF_GRADE[grade]);
        models[grade] = model.GetComponent<GameObjects::HumanAnimation>();
    }
    player.modelNormal1 = models[0];
    player.modelNormal2 = models[1];
    player.modelNormal3 = models[2];
    GameObject& backpack = scene.CreateGameObject("Backpack", &root.transform());
    // The container gets no position of its own here; the player receives one offset for each
    // grade instead, together with the stacking layout.
    player.backpackContainer = backpack;
    player.backpackContainerLocalPositionGrade1 = lay::BACKPACK_OF_GRADE[0];
    player.backpackContainerLocalPositionGrade2 = lay::BACKPACK_OF_GRADE[1];
    player.backpackContainerLocalPositionGrade3 = lay::BACKPACK_OF_GRADE[2];
    player.backpackLayout = lay::BACKPACK_STACK;
    GameObject& money = scene.CreateGameObject("Pick Effect Money", &root.transform());
    money.transform().SetLocalPosition(lay::PLAYER_MONEY_EFFECT_OFFSET);
    player.pickEffectMoney = money.AddComponent<engine::ParticleSystem>(models::HeldEffect(pal::COIN, 3.0f, {0, 1, 0}));
    GameObject& mowing = scene.CreateGameObject("Mowing Effect", &root.transform());
    mowing.transform().SetLocalPosition(lay::PLAYER_MOWING_EFFECT_OFFSET);
    player.mowingEffect = mowing.AddComponent<engine::ParticleSystem>(models::HeldEffect(pal::CHAFF, 2.0f, {0, 1, 1}));
    // This is the hand-over that BuildPlayerCameras and BuildClearEffects depend on.
    game.playerMove = move;
}

void BuildPlayerCameras(Scene& scene, Game& game) {
    GameObjects::PlayerMove* move = game.playerMove.Get();
    // In a build with NDEBUG the assertion vanishes, and the return below then leaves both cameras
    // unset instead of using a null pointer.
    assert(move && "BuildPlayer runs first");
    if (!move) return;
    const Vector3 playerAt = lay::PLAYER_START;
    // The camera starts where following would put it, so it has no distance to catch up: a player
    // at (2, 0, 3) and an offset of (0, 10, -8) give (2, 10, -5).
    auto& main = Camera(scene, SceneObjectNames::MAIN_CAMERA, playerAt + lay::MAIN_CAMERA_OFFSET, playerAt,
                        lay::MAIN_CAMERA_FOV);
    main.follow = move->gameObject();
    main.followOffset = lay::MAIN_CAMERA_OFFSET;
    game.mainCamera = main;
    auto& focus = Camera(scene, "Facility Focus vcam", playerAt + lay::FACILITY_FOCUS_CAMERA_OFFSET, playerAt,
                         lay::MAIN_CAMERA_FOV);
    // Unlike the main camera, this one gets an offset but no target to follow here.
    focus.followOffset = lay::FACILITY_FOCUS_CAMERA_OFFSET;
    game.facilityFocusCamera = focus;
}

void BuildClearEffects(Scene& scene, Game& game) {
    GameObjects::PlayerMove* move = game.playerMove.Get();
    assert(move && "BuildPlayer runs first");
    if (!move) return;
    // The first pass makes the general effect and the second the one for the first stage; the flag
    // picks the name, the confetti and the controller field alike.
    for (const bool firstStage : {false, true}) {
        GameObject& effect =
            scene.CreateGameObject(firstStage ? "Clear Effect Stage 1" : "Clear Effect", &move->transform());
        effect.transform().SetLocalPosition(lay::CLEAR_EFFECT_OFFSET);
        // Switched off before the particle system is added, so the system is at no point on an
        // active object during the build.
        effect.SetActive(false);
        effect.AddComponent<engine::ParticleSystem>(models::ClearConfetti(firstStage));
        (firstStage ? game.clearStageEffectStage1 : game.clearStageEffect) = effect;
    }
}

}  // namespace scene::build
