#pragma once
// Private to the physics layer: the Bullet side of colliders and bodies, and conversions.
// The engine's rotations use the ordinary quaternion algebra (its handedness only changes how
// results are drawn), so vectors and quaternions pass to Bullet component by component.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/transform_watch.h"

namespace engine {

class PhysicsWorld;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

struct BodyRecord;

// Broad-phase roles of query objects. Only pairs that can matter for triggers ever form:
// at least one trigger and at least one collider on a rigid body.
enum QueryGroup : int {
    QUERY_STATIC_SOLID = 1 << 0,
    QUERY_STATIC_TRIGGER = 1 << 1,
    QUERY_BODY_SOLID = 1 << 2,
    QUERY_BODY_TRIGGER = 1 << 3,
};
// Dynamics roles: static solids meet bodies only.
enum DynamicsGroup : int {
    DYNAMICS_STATIC = 1 << 0,
    DYNAMICS_BODY = 1 << 1,
};

struct ColliderRecord {
    explicit ColliderRecord(Collider& c) : owner(&c) {}
    ~ColliderRecord();
    ColliderRecord(const ColliderRecord&) = delete;
    ColliderRecord& operator=(const ColliderRecord&) = delete;

    // What the Bullet side was built from, compared every step to notice changes; kept together
    // at the front so that the per-step check touches as little memory as it can.
    Collider* owner;
    const Transform* transform = nullptr;  // the owner's, cached to save a load per step
    const GameObject* object = nullptr;
    ShapeDesc desc{};
    Vector3 center{};
    int layer = 0;
    bool trigger = false;
    bool queryInWorld = false;
    bool fixedInWorld = false;
    bool moved = false;  // listed in PhysicsWorld::_moved
    TransformWatch watch;

    PhysicsWorld* world = nullptr;  // set while registered
    BodyRecord* body = nullptr;     // the body it moves with, if any
    int childIndex = -1;            // in the body's compound shape, for a solid collider on a body
    uint32_t registration = 0;
    size_t slot = 0;  // index in PhysicsWorld::_colliders
    Vector3 scale{};
    std::unique_ptr<btCollisionShape> shape;
    btTransform pose = btTransform::getIdentity();      // world pose of the shape
    btTransform relative = btTransform::getIdentity();  // pose in the body's frame
    btCollisionObject query;  // in the query world while registered
    btCollisionObject fixed;  // in the dynamics world for a solid collider without a body
};

struct BodyRecord {
    explicit BodyRecord(Rigidbody& r);
    ~BodyRecord();
    BodyRecord(const BodyRecord&) = delete;
    BodyRecord& operator=(const BodyRecord&) = delete;

    Rigidbody* owner;
    PhysicsWorld* world = nullptr;
    btCompoundShape compound{false, 2};
    // A body without solid colliders still falls; it gets a tiny shape that meets nothing.
    btSphereShape placeholder{0.01f};
    std::unique_ptr<btRigidBody> body;
    bool inWorld = false;
    std::vector<ColliderRecord*> colliders;  // attached, solid and trigger
    TransformWatch watch;
    btTransform last = btTransform::getIdentity();  // pose after the last push or write-back
    // A dynamic body's pose before the last step, for drawing between steps; a push (a teleport)
    // sets it too, so a jump is never drawn as a glide.
    btTransform previous = btTransform::getIdentity();
    bool drawnBlended = false;  // its transform holds a blended pose until EndDraw
    // Settings the Bullet body was built from.
    float mass = 0.0f;
    bool kinematic = false;
    bool gravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    int layer = 0;
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{};
    Quaternion moveRotation{};
    size_t slot = 0;
};

}  // namespace engine
