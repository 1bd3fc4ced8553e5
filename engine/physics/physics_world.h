#pragma once
// The scene's physics over Bullet: add it with scene.AddSystem<PhysicsWorld>() before Load.
//
// Each fixed step: changed colliders and moved kinematic bodies are pushed to Bullet, the
// simulation advances once by the fixed step, dynamic bodies write their transforms back, then
// trigger pairs are found by exact shape overlap and their callbacks are sent (see collider.h).
//
// Two Bullet worlds keep the work apart: the dynamics world holds the solid shapes that push
// (static solids and rigid bodies); the query world holds every collider once and serves both
// trigger overlap and ray casts. Colliders that did not move are left alone: their query objects
// sleep, and Bullet skips narrow phase between two sleeping objects, whose last contact result is
// still right because neither moved. Broad-phase filtering keeps static-with-static pairs from
// ever forming. Friction is zero everywhere so that a character slides along walls.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/physics_layers.h"
#include "engine/scene/object.h"
#include "engine/scene/scene.h"

class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
class btCollisionWorld;

namespace engine {

class Collider;
class Rigidbody;
struct ColliderRecord;
struct BodyRecord;
struct LayerFilter;

struct RaycastHit {
    Collider* collider = nullptr;  // valid for the current frame
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

class PhysicsWorld final : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vector3 gravity() const { return _gravity; }
    void SetGravity(Vector3 g);

    // Layers that do not meet neither collide nor make trigger pairs. All layers meet by default.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Nearest hit along the ray within maxDistance, over colliders whose layer is in layerMask;
    // triggers are hit unless queryTriggers is false. Rays see transform changes at once.
    // @warning a zero direction hits nothing; an endless ray is cut at 1000 units.
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      uint32_t layerMask = DEFAULT_RAYCAST_LAYERS, bool queryTriggers = true);
    // Every hit along the ray, nearest first, into `out` (cleared first). Returns the count.
    size_t RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask, bool queryTriggers,
                      std::vector<RaycastHit>& out);

    // Pushes transform changes made since the last step to Bullet. Runs at the start of every
    // fixed step and before every ray cast; call it after moving colliders by hand if needed.
    void SyncTransforms();

    size_t ColliderCount() const { return _colliders.size(); }
    size_t BodyCount() const { return _bodies.size(); }
    size_t TriggerPairCount() const { return _pairs.size(); }

    void FixedStep(float dt) override;
    // Dynamic bodies are drawn between their last two steps, and stand where they were simulated
    // again once the frame is drawn. A body moved by hand since its step is drawn where it was put.
    void BeginDraw(float fixedStepFraction) override;
    void EndDraw() override;

    // --- used by Collider and Rigidbody ---
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Forget(ColliderRecord& record);
    void Forget(BodyRecord& record);

private:
    struct Pair {
        uint64_t key = 0;  // lower object index in the high half: sorts and merges cheaply
        ColliderRecord* a = nullptr;
        ColliderRecord* b = nullptr;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    enum class EventKind : uint8_t { Enter, Stay, Exit, Dropped };
    struct TriggerEvent {
        EventKind kind = EventKind::Enter;
        ObjectId a;
        ObjectId b;
        uint32_t aRegistration = 0;
        uint32_t bRegistration = 0;
    };

    // colliders
    void Hook(ColliderRecord& c);
    void Unhook(ColliderRecord& c);
    void Rehook(ColliderRecord& c);
    void UpdatePose(ColliderRecord& c);
    void PlaceQuery(ColliderRecord& c);
    void MarkMoved(ColliderRecord& c);
    BodyRecord* FindBody(const Collider& collider) const;
    bool SettingsChanged(const ColliderRecord& c) const;
    // bodies
    void RebuildBody(BodyRecord& b);
    void ApplyBodySettings(BodyRecord& b);
    bool BodySettingsChanged(const BodyRecord& b) const;
    void PushBodyTransform(BodyRecord& b);
    void WriteBackBodies();
    void RefreshAttachments(BodyRecord& b);
    void DetachColliders(BodyRecord& b);
    void Withdraw(BodyRecord& b);
    // triggers
    void DetectTriggers();
    void EndPairsOf(ColliderRecord& c, bool tell);
    void Withdraw(ColliderRecord& c);
    bool StillRegistered(const Collider& c, uint32_t registration) const;
    void DispatchEvents();
    void Deliver(EventKind kind, Collider& receiverSide, Collider& other);

    Vector3 _gravity{0.0f, -9.81f, 0.0f};
    uint32_t _layerMasks[LAYER_COUNT];
    bool _filtersChanged = false;

    // Declared first so that they outlive the pair caches that point at them.
    std::unique_ptr<LayerFilter> _dynamicsFilter;
    std::unique_ptr<LayerFilter> _queryFilter;
    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dynamicsDispatcher;
    std::unique_ptr<btBroadphaseInterface> _dynamicsBroadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _dynamics;
    std::unique_ptr<btCollisionDispatcher> _queryDispatcher;
    std::unique_ptr<btBroadphaseInterface> _queryBroadphase;
    std::unique_ptr<btCollisionWorld> _queries;

    // Registered records; a record leaves these lists in OnDisable, before its owner can go away.
    std::vector<ColliderRecord*> _colliders;
    std::vector<BodyRecord*> _bodies;
    std::vector<ColliderRecord*> _moved;  // query objects awake until the next overlap pass
    std::vector<Pair> _pairs;             // overlapping trigger pairs after the last step
    std::vector<Pair> _scratchPairs;
    std::vector<TriggerEvent> _events;
    bool _dispatching = false;
    size_t _dispatchIndex = 0;  // the event being delivered while _dispatching
    uint32_t _nextRegistration = 1;
};

}  // namespace engine
