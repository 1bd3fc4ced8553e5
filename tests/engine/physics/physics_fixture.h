/*
 * Gives the physics tests a scene to fill, a world to query and short helpers that add objects,
 * colliders and bodies. A test builds its objects, calls scene.Load() and then advances with
 * Frames, reading the results from the world or the components.
 */
#pragma once
// A real scene with a PhysicsWorld, stepped one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine::testing {

// Writes "enter Other@frame" lines for every trigger callback its object receives.
struct TriggerLog final : Component {
    std::vector<std::string> lines;
    void OnTriggerEnter(Collider& other) override { Add("enter", other); }
    void OnTriggerStay(Collider& other) override { Add("stay", other); }
    void OnTriggerExit(Collider& other) override { Add("exit", other); }
    void Add(const char* what, Collider& other) {
        // Takes the frame count at the time of the callback, so a line such as "enter Ball@3" can
        // be compared with Frame().
        lines.push_back(std::string(what) + " " + other.gameObject().Name() + "@" + std::to_string(time().frameCount));
    }
};

struct PhysicsScene : ::testing::Test {
    Scene scene;
    // Must stay below scene, because members are initialised in the order of their declaration.
    PhysicsWorld& world = scene.AddSystem<PhysicsWorld>();

    GameObject& Object(const char* name, Vector3 position, Transform* parent = nullptr) {
        GameObject& go = scene.CreateGameObject(name, parent);
        // Sets the world position after parenting, so a child's position is not relative to its
        // parent.
        go.transform().SetPosition(position);
        return go;
    }
    BoxCollider& Box(GameObject& go, Vector3 size, bool trigger = false) {
        auto& c = go.AddComponent<BoxCollider>();
        c.size = size;
        c.isTrigger = trigger;
        return c;
    }
    SphereCollider& Sphere(GameObject& go, float radius, bool trigger = false) {
        auto& c = go.AddComponent<SphereCollider>();
        c.radius = radius;
        c.isTrigger = trigger;
        return c;
    }
    Rigidbody& Body(GameObject& go, bool kinematic, bool gravity = false) {
        auto& rb = go.AddComponent<Rigidbody>();
        rb.isKinematic = kinematic;
        rb.useGravity = gravity;
        return rb;
    }
    void Frames(int n) {
        // Passes exactly one fixed step of time per frame; at 0.02 seconds, 50 frames make one
        // second.
        for (int i = 0; i < n; ++i) scene.Frame(Time::DEFAULT_FIXED_DELTA);
    }
    int64_t Frame() const { return scene.GetTime().frameCount; }
};

}  // namespace engine::testing
