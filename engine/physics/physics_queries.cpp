// Ray casts over the query world, which holds every registered collider once.
#include <algorithm>

#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Bullet measures hits as a fraction of the ray, so an endless ray is cut where float precision
// along it is still far below a millimetre.
constexpr float MAX_RAY_LENGTH = 1000.0f;

// Serves both casts: with `all` null each accepted hit shortens the ray, otherwise hits are
// gathered along its full length. maxDistance must be the length of the ray handed to rayTest,
// because distances are computed from it.
struct RayCollector final : btCollisionWorld::RayResultCallback {
    RayCollector(Vector3 origin, Vector3 dir, float length, uint32_t mask_, bool triggers_, std::vector<RaycastHit>* all_)
        : from(origin), direction(dir), maxDistance(length), mask(mask_), triggers(triggers_), all(all_) {}

    Vector3 from;
    Vector3 direction;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    std::vector<RaycastHit>* all;  // null: keep only the nearest
    RaycastHit nearest;

    // Replaces Bullet's own group and mask test, so only the layer mask and trigger flag filter
    // here. A layer outside 0..31 has no bit and is never hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
        return (mask & LayerBit(c->layer)) && (triggers || !c->trigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A normal reported in the object's frame is rotated into world space; the basis carries
        // no translation, which a direction must not receive.
        const btVector3 n =
            normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        RaycastHit hit;
        hit.collider = static_cast<const ColliderRecord*>(r.m_collisionObject->getUserPointer())->owner;
        // With a reach of 40, a fraction of 0.25 is a distance of 10.
        hit.distance = r.m_hitFraction * maxDistance;
        hit.point = from + direction * hit.distance;
        // A zero normal is passed on as it is, since normalizing it would divide by zero.
        hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
        // hasHit() tests this pointer, so Raycast would report a miss without it.
        m_collisionObject = r.m_collisionObject;
        if (all) {
            all->push_back(hit);
            return m_closestHitFraction;  // keep every hit along the whole ray
        }
        // Bullet drops candidates beyond this fraction, so the last hit accepted is the nearest.
        m_closestHitFraction = r.m_hitFraction;
        nearest = hit;
        return r.m_hitFraction;
    }
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                uint32_t layerMask, bool queryTriggers) {
    const float len = direction.Magnitude();
    // Guards the division below; the negated comparison also turns away a NaN distance.
    if (len < 1e-8f || !(maxDistance > 0.0f)) return std::nullopt;
    SyncTransforms();
    const Vector3 dir = direction / len;
    // An infinite maxDistance becomes 1000 here, which keeps the end point finite.
    const float reach = std::min(maxDistance, MAX_RAY_LENGTH);
    RayCollector cb(origin, dir, reach, layerMask, queryTriggers, nullptr);
    _queries->rayTest(ToBt(origin), ToBt(origin + dir * reach), cb);
    if (!cb.hasHit()) return std::nullopt;
    return cb.nearest;
}

size_t PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                bool queryTriggers, std::vector<RaycastHit>& out) {
    // Cleared before the checks, so a rejected ray leaves no results of an earlier call behind.
    out.clear();
    const float len = direction.Magnitude();
    if (len < 1e-8f || !(maxDistance > 0.0f)) return 0;
    SyncTransforms();
    const Vector3 dir = direction / len;
    const float reach = std::min(maxDistance, MAX_RAY_LENGTH);
    RayCollector cb(origin, dir, reach, layerMask, queryTriggers, &out);
    _queries->rayTest(ToBt(origin), ToBt(origin + dir * reach), cb);
    // Hits arrive in the order Bullet visits objects, not by distance; those at equal distance
    // keep no particular order.
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out.size();
}

}  // namespace engine
