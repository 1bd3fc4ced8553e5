#pragma once
// Base of the box, sphere and capsule colliders. A collider follows its object's world transform
// (position, rotation and lossy scale) and belongs to the nearest active Rigidbody on its object
// or an ancestor; without one it is static. Colliders take part in physics only while active and
// enabled and only in a scene that has a PhysicsWorld system.
//
// Triggers: a pair of overlapping colliders where at least one is a trigger and at least one
// belongs to a rigid body sends OnTriggerEnter on the first fixed step of overlap, OnTriggerStay
// on each later fixed step while the overlap lasts, and OnTriggerExit when it ends, to every
// active and enabled component on both objects, each given the other collider. Switching a
// collider off, deactivating its object or destroying it ends its pairs at once: OnTriggerExit is
// sent to the active components of both objects, so an area never believes something is still
// inside it. Components of an object that is being deactivated or destroyed are no longer active
// and are not told. Callbacks may switch colliders off or destroy objects; a pair that ends
// before its enter was delivered is dropped without an enter or an exit.
#include <cstdint>
#include <memory>

#include "engine/math/vector.h"
#include "engine/math/bounds.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderRecord;

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

// The unscaled geometry of a collider; the world scales it by the object's lossy scale.
struct ShapeDesc {
    ShapeKind kind = ShapeKind::Box;
    Vector3 size{1, 1, 1};  // box: full size; sphere: x = radius; capsule: x = radius, y = height
    int direction = 1;      // capsule axis: 0 = x, 1 = y, 2 = z
    bool operator==(const ShapeDesc&) const = default;
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    Vector3 center{};  // local offset of the shape from the object's origin
    bool isTrigger = false;

    // The Rigidbody this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space bounding box of the shape as the transform stands now.
    engine::Bounds Bounds() const;

    virtual ShapeDesc Describe() const = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<ColliderRecord> _record;  // Bullet state, kept while disabled for a cheap re-enable
};

}  // namespace engine
