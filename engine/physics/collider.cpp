/*
 * Ties a collider's life to the scene's PhysicsWorld and answers where it belongs and how much
 * space it takes. Enabling registers it; disabling and destruction reach the world through the
 * record, and only while the record points to one. The owning body comes from that record when
 * there is one to ask, while the bounds are worked out afresh from the transform on each call.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {
Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
Vector3 UnitAxis(int i) { return i == 0 ? Vector3::Right() : (i == 1 ? Vector3::Up() : Vector3::Forward()); }

void WarnNoWorld() {
    static bool warned = false;
    if (warned) return;
    warned = true;
    log::Warning("A collider or rigid body was enabled in a scene without a PhysicsWorld; physics is off there");
}
}  // namespace

Collider::Collider() = default;

// The body runs before _record is destroyed, so the world still gets a live record to drop.
Collider::~Collider() {
    if (_record && _record->world) _record->world->Forget(*_record);
}

void Collider::OnEnable() {
    if (PhysicsWorld* world = scene().GetSystem<PhysicsWorld>()) {
        world->Register(*this);
    } else {
        WarnNoWorld();
    }
}

void Collider::OnDisable() {
    if (_record && _record->world) _record->world->Unregister(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // While registered, the record decides even when its body is null: that means static, and no
    // search follows.
    if (_record && _record->world) return _record->body ? _record->body->owner : nullptr;
    for (Transform* t = &transform(); t; t = t->Parent()) {
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    }
    return nullptr;
}

engine::Bounds Collider::Bounds() const {
    const Transform& t = transform();
    const Vector3 c = t.TransformPoint(center);
    const Quaternion r = t.Rotation();
    const Vector3 s = Abs(t.LossyScale());
    const ShapeDesc d = Describe();
    const Vector3 ax[3] = {r * Vector3::Right(), r * Vector3::Up(), r * Vector3::Forward()};
    switch (d.kind) {
        case ShapeKind::Box: {
            const Vector3 h = Vector3::Scale(Abs(d.size), s) * 0.5f;
            // Sums the rotated half extents per world axis: a 2x2x2 box turned 45 degrees about y
            // gives about (1.41, 1, 1.41).
            return {c, Abs(ax[0]) * h.x + Abs(ax[1]) * h.y + Abs(ax[2]) * h.z};
        }
        case ShapeKind::Sphere: {
            const float radius = std::abs(d.size.x) * std::max({s.x, s.y, s.z});
            return {c, {radius, radius, radius}};
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // The remainders pick the two axes across the capsule: for axis 1 they are 2 and 0.
            const float radius =
                std::abs(d.size.x) * std::max(Axis(s, (axis + 1) % 3), Axis(s, (axis + 2) % 3));
            // Half the distance between the cap centres: radius 0.5 and height 2 give 0.5. A
            // height of 0.5 would give -0.25, so it is clamped to 0 and leaves a sphere.
            const float half = std::max(0.0f, std::abs(d.size.y) * Axis(s, axis) * 0.5f - radius);
            return {c, Abs(r * UnitAxis(axis)) * half + Vector3{radius, radius, radius}};
        }
    }
    return {c, {}};
}

}  // namespace engine
