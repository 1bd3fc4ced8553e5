/*
 * Bridges a component's motion state and its simulation body. While the record has a world, reads
 * come from the Bullet body, and velocity writes go to the cached fields and, unless the body is
 * kinematic, to the body too; otherwise the fields alone answer. Enabling registers with the
 * scene's PhysicsWorld, and disabling saves the motion before unregistering.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
// Zeroes each frozen component: with only FreezePositionY set, (1, 2, 3) becomes (1, 0, 3).
Vector3 Masked(Vector3 v, RigidbodyConstraints c, RigidbodyConstraints fx, RigidbodyConstraints fy,
               RigidbodyConstraints fz) {
    return {HasConstraint(c, fx) ? 0.0f : v.x, HasConstraint(c, fy) ? 0.0f : v.y, HasConstraint(c, fz) ? 0.0f : v.z};
}
}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // Members are destroyed after this body runs, so the world is still handed a live record to
    // forget.
    if (_record && _record->world) _record->world->Forget(*_record);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) {
        world->Register(*this);
    } else {
        static bool warned = false;
        if (!warned) log::Warning("A rigid body was enabled in a scene without a PhysicsWorld; it will not move");
        warned = true;
    }
}

void Rigidbody::OnDisable() {
    if (_record && _record->world) {
        // Keep the motion for when it comes back.
        _velocity = velocity();
        // Read from the body directly because angularVelocity() returns degrees, while the field
        // holds radians.
        _angularVelocity = FromBt(_record->body->getAngularVelocity());
        _record->world->Unregister(*this);
    }
}

Vector3 Rigidbody::velocity() const {
    if (_record && _record->world) return FromBt(_record->body->getLinearVelocity());
    return _velocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    using C = RigidbodyConstraints;
    _velocity = Masked(v, constraints, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    if (_record && _record->world && !_record->kinematic) {
        _record->body->setLinearVelocity(ToBt(_velocity));
        // Bullet does not wake a sleeping body when its velocity is set, so without this the new
        // velocity would not move it.
        _record->body->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    const Vector3 radians = _record && _record->world ? FromBt(_record->body->getAngularVelocity()) : _angularVelocity;
    return radians * mathf::RAD2DEG;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    using C = RigidbodyConstraints;
    _angularVelocity =
        Masked(degreesPerSecond * mathf::DEG2RAD, constraints, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    if (_record && _record->world && !_record->kinematic) {
        _record->body->setAngularVelocity(ToBt(_angularVelocity));
        _record->body->activate(true);
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    if (_record && _record->world) {
        // Only records the target; a second call before it is consumed replaces the first.
        _record->hasMovePosition = true;
        _record->movePosition = position;
    } else {
        transform().SetPosition(position);
    }
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    if (_record && _record->world) {
        _record->hasMoveRotation = true;
        _record->moveRotation = rotation;
    } else {
        transform().SetRotation(rotation);
    }
}

}  // namespace engine
