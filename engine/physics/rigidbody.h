#pragma once
// A body moved by the physics step (dynamic) or by its transform (kinematic). Colliders on its
// object and below it move with it. The solid ones form its shape; triggers ride along.
// A dynamic body's transform is written from the simulation after every fixed step; moving the
// transform of a dynamic body teleports it. A kinematic body follows its transform and pushes
// dynamic bodies aside.
#include <cstdint>
#include <memory>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

struct BodyRecord;

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints c) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(c)) == static_cast<uint32_t>(c);
}

class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;
    // Frozen world axes. Freeze rotation about x and z to keep a character's capsule upright.
    RigidbodyConstraints constraints = RigidbodyConstraints::None;

    // World units per second. Components along frozen position axes are dropped. A kinematic
    // body reports the velocity of its last move and ignores a set velocity.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    // Degrees per second about each world axis (clockwise looking along the axis is positive).
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);

    // Moves the body to a world position or rotation at the next fixed step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<BodyRecord> _record;
    Vector3 _velocity{};         // kept while no simulation body exists
    Vector3 _angularVelocity{};  // radians per second
};

}  // namespace engine
