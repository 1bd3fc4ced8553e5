// Physics cost of a frame in a stage as busy as the game's busiest: a few hundred static
// colliders (items laid out in containers, plant triggers, facility areas, buildings and walls),
// the player's capsule walking around, a kinematic helper and a tractor with its trigger area.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

using namespace engine;

// Times one scene frame while the physics world handles a stage of 288 colliders, once with a
// player and a tractor moving and once with both left alone. RunStage adds the physics system,
// registers BuildStage as the scene's builder, loads the scene and lets it settle before the timed
// loop. Walk and Patrol supply the motion from FixedUpdate, each with its own phase, and are added
// just when the moving flag is set.
struct Walk final : Component {
    float phase = 0.0f;
    float radius = 6.0f;
    void FixedUpdate() override {
        phase += time().DeltaTime();
        auto* rb = gameObject().GetComponent<Rigidbody>();
        // Speed is radius * 0.5, so 3 units a second at radius 6; as the heading turns one radian
        // a second, the path is a circle 3 units in radius.
        const Vector3 wish{std::cos(phase) * radius * 0.5f, 0.0f, std::sin(phase) * radius * 0.5f};
        // The vertical velocity is passed back unchanged, so falling and floor contact stay with
        // the simulation.
        rb->SetVelocity({wish.x, rb->velocity().y, wish.z});
    }
};

struct Patrol final : Component {
    float phase = 0.0f;
    void FixedUpdate() override {
        phase += time().DeltaTime();
        // x swings between -8 and 8 along z = -6, the line of the last wheat row (-15 + 9).
        transform().SetPosition({std::sin(phase) * 8.0f, 0.0f, -6.0f});
    }
};

void BuildStage(Scene& scene, bool moving) {
    // Positions are given in world space even under a parent, so callers add the parent's position
    // themselves.
    auto box = [&](const char* name, Vector3 at, Vector3 size, bool trigger, Transform* parent = nullptr) -> GameObject& {
        GameObject& go = scene.CreateGameObject(name, parent);
        go.transform().SetPosition(at);
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return go;
    };
    box("Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
    for (int i = 0; i < 4; ++i) {
        const float s = i < 2 ? 1.0f : -1.0f;
        // Even i gives the walls at z = 20 and -20, odd i those at x = 20 and -20.
        box("Wall", i % 2 ? Vector3{20 * s, 1, 0} : Vector3{0, 1, 20 * s}, i % 2 ? Vector3{1, 2, 40} : Vector3{40, 2, 1}, false);
    }
    for (int i = 0; i < 20; ++i) box("Building", {-15.0f + 1.5f * i, 1, 15}, {1.2f, 2, 1.2f}, false);
    for (int f = 0; f < 10; ++f) {
        GameObject& facility = scene.CreateGameObject("Facility");
        facility.transform().SetPosition({-14.0f + 3.0f * f, 0, 10});
        box("ReceiveArea", facility.transform().Position() + Vector3{0, 0.5f, -1.5f}, {2, 1, 1}, true, &facility.transform());
        GameObject& container = scene.CreateGameObject("Distributions", &facility.transform());
        container.transform().SetLocalPosition({0, 0, -3});
        for (int k = 0; k < 15; ++k) {
            // Five columns and three layers, spaced by the item's own size: k = 14 lands 1.2 along
            // x and 0.4 up.
            box("Item", container.transform().Position() + Vector3{0.3f * (k % 5), 0.2f * (k / 5), 0}, {0.3f, 0.2f, 0.3f},
                true, &container.transform());
        }
    }
    for (int i = 0; i < 100; ++i) {
        GameObject& stalk = scene.CreateGameObject("Wheat");
        // Integer division picks the row: i = 37 stands at x = -3, z = -12.
        stalk.transform().SetPosition({-10.0f + (i % 10), 0.3f, -15.0f + (i / 10)});
        auto& s = stalk.AddComponent<SphereCollider>();
        s.radius = 0.3f;
        s.isTrigger = true;
    }
    GameObject& player = scene.CreateGameObject("Player");
    auto& rb = player.AddComponent<Rigidbody>();
    rb.constraints = RigidbodyConstraints::FreezeRotation;
    auto& capsule = player.AddComponent<CapsuleCollider>();
    capsule.radius = 0.4f;
    capsule.height = 1.8f;
    // Half the height, which puts the capsule's foot at the object's origin, level with the
    // floor's top.
    capsule.center = {0, 0.9f, 0};
    if (moving) player.AddComponent<Walk>();

    GameObject& tractor = scene.CreateGameObject("Tractor");
    // Patrol writes the transform directly, so contacts must not push this body.
    tractor.AddComponent<Rigidbody>().isKinematic = true;
    auto& body = tractor.AddComponent<CapsuleCollider>();
    body.radius = 0.8f;
    body.direction = 2;
    body.height = 2.5f;
    GameObject& mower = scene.CreateGameObject("MowArea", &tractor.transform());
    mower.transform().SetLocalPosition({0, 0, 1.5f});
    auto& area = mower.AddComponent<BoxCollider>();
    area.size = {2, 1, 1};
    area.isTrigger = true;
    if (moving) tractor.AddComponent<Patrol>();
}

void RunStage(benchmark::State& state, bool moving) {
    Scene scene;
    auto& world = scene.AddSystem<PhysicsWorld>();
    scene.SetBuilder([moving](Scene& s) { BuildStage(s, moving); });
    scene.Load();
    for (int i = 0; i < 120; ++i) scene.Frame(1.0f / 60.0f);  // settle
    for (auto _ : state) scene.Frame(1.0f / 60.0f);
    state.counters["colliders"] = static_cast<double>(world.ColliderCount());
    state.counters["pairs"] = static_cast<double>(world.TriggerPairCount());
}

void BM_PhysicsBusyStageFrame(benchmark::State& state) { RunStage(state, true); }
void BM_PhysicsRestingStageFrame(benchmark::State& state) { RunStage(state, false); }

BENCHMARK(BM_PhysicsBusyStageFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsRestingStageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
