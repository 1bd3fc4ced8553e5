#include "scene/build/helpers.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/scene/scene.h"
#include "game_objects/game/game.h"
#include "game_objects/helpers/minecart.h"
#include "game_objects/helpers/minecart_controller.h"
#include "game_objects/helpers/tractor.h"
#include "game_objects/helpers/transform_detector.h"
#include "scene/build/place.h"
#include "scene/layout.h"
#include "scene/palette.h"
#include "scene/prefabs/buildings.h"
#include "scene/prefabs/characters.h"
#include "scene/prefabs/effects.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
namespace lay = scene::layout;

namespace {

// Chaff thrown up in front of the tractor while it mows; it starts silent and the tractor runs it.
engine::Prefab TractorMowingEffect() {
    return {"Tractor Mowing Effect", [](Scene& s, Transform* parent) -> GameObject& {
                GameObject& effect = s.CreateGameObject("Mowing Effect", parent);
                // Denser than the baker's: it mows a wider swath.
                engine::ParticleSettings p = models::HeldEffect(scene::palette::CHAFF, 2.5f, {0, 1, 1});
                p.maxParticles = 64;
                p.burst = 6;
                p.rate = 40.0f;
                p.spread = 40.0f;
                p.startSize = 0.16f;
                effect.AddComponent<engine::ParticleSystem>(p);
                return effect;
            }};
}

// The tractor: a kinematic body, so its trigger meets the stalks' triggers, and a capsule along its
// length whose radius spaces the lanes of its sweep (a 3 m wide garden gets three).
void BuildTractor(Scene& scene, GameObject& tractor, const engine::Ref<GameObject>& grid) {
    models::Tractor(scene, tractor.transform());
    auto& body = tractor.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto& capsule = tractor.AddComponent<engine::CapsuleCollider>();
    capsule.isTrigger = true;
    capsule.radius = lay::TRACTOR_CAPSULE_RADIUS;
    capsule.height = lay::TRACTOR_CAPSULE_LENGTH;
    capsule.direction = 2;
    capsule.center = lay::TRACTOR_CAPSULE_CENTER;
    auto& behaviour = tractor.AddComponent<GameObjects::Tractor>();
    behaviour.speed = lay::TRACTOR_SPEED;
    behaviour.body = capsule;
    behaviour.packageGrid = grid;
    behaviour.mowingEffectPrefab = TractorMowingEffect();
    tractor.AddComponent<GameObjects::TransformDetector>();
}

}  // namespace

void BuildHelpers(Scene& scene, Game& game, Transform& world) {
    models::MinecartTrack(scene, world, lay::MINECART_TRACK_MIN, lay::MINECART_TRACK_MAX);
    GameObject& minecart = Place(scene, "Minecart Controller", world, {});
    // The cart waits at the field end of the track, between the rails.
    GameObject& cart = Place(scene, "Minecart", minecart.transform(), lay::MINECART_START);
    models::Minecart(scene, cart.transform());
    auto& cartBody = cart.AddComponent<engine::Rigidbody>();
    cartBody.isKinematic = true;
    cartBody.useGravity = false;
    auto& cartCollider = cart.AddComponent<engine::BoxCollider>();
    cartCollider.size = lay::MINECART_COLLIDER_SIZE;
    cartCollider.center = {0, lay::MINECART_COLLIDER_SIZE.y * 0.5f, 0};
    GameObject& load = Place(scene, "Wheat Container", cart.transform(), lay::MINECART_LOAD);
    // The track's footprint, which the cart measures its stops from.
    const engine::Vector3 trackSize = lay::MINECART_TRACK_MAX - lay::MINECART_TRACK_MIN;
    GameObject& area = Place(scene, "Movable Area", minecart.transform(),
                             (lay::MINECART_TRACK_MIN + lay::MINECART_TRACK_MAX) * 0.5f);
    area.transform().SetLocalScale({trackSize.x, 0.02f, trackSize.z});
    area.AddComponent<engine::MeshRenderer>(engine::PrimitiveMesh::Box, scene::palette::RAIL);
    auto& behaviour = cart.AddComponent<GameObjects::Minecart>();
    behaviour.speed = lay::MINECART_SPEED;
    behaviour.movableArea = area;
    behaviour.wheatContainer = load;
    behaviour.body = cartCollider;
    cart.SetActive(false);  // bought in a later stage
    minecart.AddComponent<GameObjects::MinecartController>().minecart = cart;
    game.minecartController = minecart;

    const engine::Ref<GameObject> grid(&Place(scene, "Tractor Package Grid", world, lay::TRACTOR_GRID_ORIGIN));
    game.tractorPrefab = {"Tractor", [grid](Scene& s, Transform* parent) -> GameObject& {
                              GameObject& tractor = s.CreateGameObject("Tractor", parent);
                              BuildTractor(s, tractor, grid);
                              return tractor;
                          }};
}

}  // namespace scene::build
