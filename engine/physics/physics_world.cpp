/*
 * Keeps two Bullet worlds in step with the scene's transforms: a dynamics world that moves bodies,
 * and a query world that holds a contactless object for every registered collider, from which
 * trigger pairs are found. Changes are polled, not announced: each record remembers the settings
 * and pose it was built from, and the sync at the start of a fixed step re-poses what only moved
 * and takes out and re-adds what was altered. The step then runs the dynamics, writes dynamic
 * poses back to transforms and query objects, finds pairs and delivers events, in that order.
 * Around drawing, blended poses replace the stepped ones in the transforms and must be taken out
 * again before the next step.
 */
#include "engine/physics/physics_world.h"

// Index: [SECTION] setup, [SECTION] colliders, [SECTION] bodies, [SECTION] step.
// Trigger pairs live in physics_triggers.cpp and ray casts in physics_queries.cpp.

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/physics/physics_records.h"
#include "engine/platform/allocation.h"
#include "engine/scene/game_object.h"

namespace engine {

// Broad-phase filter shared by both worlds: group and mask bits, the layer matrix and, in the
// query world, colliders of the same body (they never make pairs with each other).
struct LayerFilter final : btOverlapFilterCallback {
    LayerFilter(const uint32_t* masks_, bool query_) : masks(masks_), query(query_) {}
    // Points at the world's own layer table, so a change there counts for the next pair asked
    // about; pairs that already exist are not asked about again until their objects are re-added.
    const uint32_t* masks;
    bool query;

    // Bullet asks this when the bounds of two objects start to overlap; a refused pair never
    // reaches the narrow phase.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
            return false;
        }
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // The user index holds the clamped layer, so it stays inside the table. One direction is
        // enough because IgnoreLayerCollision keeps the table symmetric.
        if (!(masks[o0->getUserIndex()] & LayerBit(o1->getUserIndex()))) return false;
        // Only in the query world does every user pointer lead to a ColliderRecord; in the
        // dynamics world a body's pointer leads to a BodyRecord, so this cast would be wrong
        // there.
        if (query) {
            const auto* c0 = static_cast<const ColliderRecord*>(o0->getUserPointer());
            const auto* c1 = static_cast<const ColliderRecord*>(o1->getUserPointer());
            if (c0->body && c0->body == c1->body) return false;
        }
        return true;
    }
};

namespace {

// Contact manifolds and collision algorithms each pool holds before it falls back to the heap.
constexpr int CONTACT_POOL_SIZE = 1024;

Vector3 Abs(Vector3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
float Axis(Vector3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
// Layers index the mask table and are shifted into bits, so 40 becomes 31 and -1 becomes 0.
int ClampLayer(int layer) { return std::clamp(layer, 0, LAYER_COUNT - 1); }

// Smallest half extent or radius given to Bullet, so that a zero size or a zero scale still makes
// a shape with some volume.
constexpr float MIN_EXTENT = 1e-4f;
constexpr float BOX_MARGIN = 0.04f;

// Expects a scale without negative parts (Hook passes absolute values), since a mirrored object
// has the same collision shape size as an unmirrored one.
std::unique_ptr<btCollisionShape> BuildShape(const ShapeDesc& d, Vector3 scale) {
    switch (d.kind) {
        case ShapeKind::Box: {
            // Bullet takes half extents. A box of size (2, 0.1, 2) at scale 1 gives (1, 0.05, 1),
            // and its margin below becomes 0.05 * 0.25 = 0.0125 instead of 0.04.
            const Vector3 h = Vector3::Scale(Abs(d.size), scale) * 0.5f;
            const btVector3 half(std::max(h.x, MIN_EXTENT), std::max(h.y, MIN_EXTENT), std::max(h.z, MIN_EXTENT));
            auto box = std::make_unique<btBoxShape>(half);
            // Bullet keeps the margin inside the box; a thin box needs a thinner margin.
            box->setMargin(std::min(BOX_MARGIN, std::min({half.x(), half.y(), half.z()}) * 0.25f));
            return box;
        }
        case ShapeKind::Sphere: {
            // A sphere cannot be stretched, so the largest axis scale decides: radius 0.5 at scale
            // (1, 3, 2) gives 1.5.
            const float r = std::abs(d.size.x) * std::max({scale.x, scale.y, scale.z});
            return std::make_unique<btSphereShape>(std::max(r, MIN_EXTENT));
        }
        case ShapeKind::Capsule: {
            const int axis = std::clamp(d.direction, 0, 2);
            // The two remainders pick the axes across the capsule: for axis 1 they are 2 and 0.
            const float r = std::max(
                MIN_EXTENT, std::abs(d.size.x) * std::max(Axis(scale, (axis + 1) % 3), Axis(scale, (axis + 2) % 3)));
            // Bullet's capsule height is the distance between the cap centres, so both caps come
            // off the full length. Radius 0.5 and height 2 along y at scale (1, 2, 3) give r = 1.5
            // and 4 - 3 = 1; a negative rest becomes 0, which leaves a sphere.
            const float cylinder = std::max(0.0f, std::abs(d.size.y) * Axis(scale, axis) - 2.0f * r);
            if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    return nullptr;
}

// The centre passes through the whole transform, scale included, but the pose itself carries only
// rotation and position: scale is already built into the shape.
btTransform WorldPose(const Transform& t, Vector3 center) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.TransformPoint(center)));
}

// Equal within float noise, so that a collider carried along by its body is not taken for one
// moved within it.
bool SamePose(const btTransform& a, const btTransform& b) {
    constexpr float EPS = 1e-6f;
    if ((a.getOrigin() - b.getOrigin()).length2() > EPS * EPS) return false;
    const btQuaternion qa = a.getRotation();
    const btQuaternion qb = b.getRotation();
    // q and -q are the same rotation, hence the absolute value of the dot product; it is 1 when
    // the rotations agree.
    return std::abs(std::abs(qa.dot(qb)) - 1.0f) <= EPS;
}

int QueryGroupOf(bool trigger, bool onBody) {
    if (trigger) return onBody ? QUERY_BODY_TRIGGER : QUERY_STATIC_TRIGGER;
    return onBody ? QUERY_BODY_SOLID : QUERY_STATIC_SOLID;
}

// What each query role may pair with: a trigger on one side and a body on at least one side.
int QueryMaskOf(int group) {
    // The masks must stay mutual, as the filter tests both directions: a static trigger accepts a
    // solid on a body, and that solid accepts static triggers. Two static colliders never pair.
    // The default case is a trigger on a body, which accepts all four roles.
    switch (group) {
        case QUERY_STATIC_SOLID: return QUERY_BODY_TRIGGER;
        case QUERY_STATIC_TRIGGER: return QUERY_BODY_SOLID | QUERY_BODY_TRIGGER;
        case QUERY_BODY_SOLID: return QUERY_STATIC_TRIGGER | QUERY_BODY_TRIGGER;
        default: return QUERY_STATIC_SOLID | QUERY_STATIC_TRIGGER | QUERY_BODY_SOLID | QUERY_BODY_TRIGGER;
    }
}

// Constant-time removal: the last record moves into the gap and its slot is corrected. This also
// works when c is itself the last one. The order of the list is not kept.
void SwapRemove(std::vector<ColliderRecord*>& list, ColliderRecord* c) {
    const size_t i = c->slot;
    assert(i < list.size() && list[i] == c);
    list[i] = list.back();
    list[i]->slot = i;
    list.pop_back();
}

}  // namespace

ColliderRecord::~ColliderRecord() = default;

BodyRecord::BodyRecord(Rigidbody& r) : owner(&r) {
    // Mass 1 and the placeholder only get the body constructed; RebuildBody sets the real shape
    // and mass before it enters a world. There is no motion state, so results are read from the
    // body's world transform in WriteBackBodies.
    body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &placeholder));
    body->setUserPointer(this);
}

BodyRecord::~BodyRecord() = default;

// ---------------------------------------------------------------------------------------------
// [SECTION] setup

PhysicsWorld::PhysicsWorld() {
    UseThrowingAllocators();
    // At the start every layer meets every layer.
    std::fill(std::begin(_layerMasks), std::end(_layerMasks), ALL_LAYERS);
    _dynamicsFilter = std::make_unique<LayerFilter>(_layerMasks, false);
    _queryFilter = std::make_unique<LayerFilter>(_layerMasks, true);
    // Bullet's pools default to 4,096 contact manifolds and collision algorithms, written through
    // when made (3.6 MB resident whether used or not). A pool that runs dry falls back to the heap,
    // so smaller pools bound the memory and never refuse a contact.
    btDefaultCollisionConstructionInfo pools;
    // Both dispatchers below are made from this one configuration, so the two worlds share these
    // pools.
    pools.m_defaultMaxPersistentManifoldPoolSize = CONTACT_POOL_SIZE;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = CONTACT_POOL_SIZE;
    _config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    _dynamicsDispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _dynamicsBroadphase = std::make_unique<btDbvtBroadphase>();
    _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    _dynamics = std::make_unique<btDiscreteDynamicsWorld>(_dynamicsDispatcher.get(), _dynamicsBroadphase.get(),
                                                          _solver.get(), _config.get());
    _dynamics->setGravity(ToBt(_gravity));
    // Bullet then refreshes the bounds of active objects only; whatever rests must have its bounds
    // updated by hand when it is moved, as UpdatePose does for static colliders.
    _dynamics->setForceUpdateAllAabbs(false);
    _dynamics->getPairCache()->setOverlapFilterCallback(_dynamicsFilter.get());
    _queryDispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
    _queryBroadphase = std::make_unique<btDbvtBroadphase>();
    _queries = std::make_unique<btCollisionWorld>(_queryDispatcher.get(), _queryBroadphase.get(), _config.get());
    _queries->setForceUpdateAllAabbs(false);
    _queries->getPairCache()->setOverlapFilterCallback(_queryFilter.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Normally empty by now: the scene destroys its objects before its systems.
    while (!_colliders.empty()) Forget(*_colliders.back());
    while (!_bodies.empty()) Forget(*_bodies.back());
}

void PhysicsWorld::SetGravity(Vector3 g) {
    _gravity = g;
    _dynamics->setGravity(ToBt(g));
    for (BodyRecord* b : _bodies) {
        // Bodies without gravity and kinematic ones keep the zero gravity that ApplyBodySettings
        // gave them. If useGravity changed since the last sync, the next rebuild reads the new
        // value from _gravity.
        if (b->gravity && !b->kinematic) b->body->setGravity(ToBt(g));
    }
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    a = ClampLayer(a);
    b = ClampLayer(b);
    if (ignore) {
        // Both directions are changed together to keep the table symmetric; with a equal to b the
        // two lines touch the same bit.
        _layerMasks[a] &= ~LayerBit(b);
        _layerMasks[b] &= ~LayerBit(a);
    } else {
        _layerMasks[a] |= LayerBit(b);
        _layerMasks[b] |= LayerBit(a);
    }
    _filtersChanged = true;  // existing pairs are re-filtered at the next sync
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    return !(_layerMasks[ClampLayer(a)] & LayerBit(ClampLayer(b)));
}

// ---------------------------------------------------------------------------------------------
// [SECTION] colliders

void PhysicsWorld::Register(Collider& collider) {
    // The record outlives a disable, so a collider that comes back unchanged can reuse its Bullet
    // shape.
    if (!collider._record) collider._record = std::make_unique<ColliderRecord>(collider);
    ColliderRecord& c = *collider._record;
    if (c.world == this) return;
    assert(!c.world && "collider registered with two worlds");
    c.world = this;
    // A new number for every registration: an enter or stay queued before the collider was
    // switched off and on again no longer matches and is skipped at delivery.
    c.registration = _nextRegistration++;
    c.slot = _colliders.size();
    _colliders.push_back(&c);
    Hook(c);
}

void PhysicsWorld::Unregister(Collider& collider) {
    ColliderRecord& c = *collider._record;
    if (c.world != this) return;
    // Pairs end first, then the collider leaves, and only then do callbacks run: they find it
    // already out of the world and may register it again. During a dispatch the last call returns
    // at once and the running loop delivers the exits.
    EndPairsOf(c, true);
    Withdraw(c);
    DispatchEvents();
}

// Like Unregister but silent: pairs are dropped without an exit and no callback runs, as needed
// while objects are being torn down.
void PhysicsWorld::Forget(ColliderRecord& c) {
    if (c.world != this) return;
    EndPairsOf(c, false);
    Withdraw(c);
}

void PhysicsWorld::Withdraw(ColliderRecord& c) {
    // Must come before world is cleared and the slot given up, while the record still describes
    // what is in the Bullet worlds. The shape stays in the record.
    Unhook(c);
    SwapRemove(_colliders, &c);
    c.world = nullptr;
    c.watch.Reset();
}

bool PhysicsWorld::SettingsChanged(const ColliderRecord& c) const {
    const Collider& o = *c.owner;
    // The layer is compared after clamping, as it was stored; otherwise a layer of 40, kept as 31,
    // would look changed at every step and cause a rehook each time.
    return o.isTrigger != c.trigger || o.center != c.center || ClampLayer(c.object->Layer()) != c.layer ||
           !(o.Describe() == c.desc);
}

// Walks from the collider's own object towards the root and takes the first Rigidbody registered
// with this world. A body that is switched off has no world and is passed over, so the collider
// goes to an outer body or becomes static.
BodyRecord* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.transform(); t; t = t->Parent()) {
        for (const auto& comp : t->gameObject().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->_record && rb->_record->world == this) return rb->_record.get();
        }
    }
    return nullptr;
}

// Builds the Bullet side afresh from the owner's present state and adds it to the worlds. Expects
// the record to be in neither world; use Rehook for one that is.
void PhysicsWorld::Hook(ColliderRecord& c) {
    Collider& o = *c.owner;
    const Transform& t = o.transform();
    const ShapeDesc desc = o.Describe();
    const Vector3 scale = Abs(t.LossyScale());
    // A rehook for a new layer, trigger flag or body keeps the shape; only new geometry or a new
    // scale makes another.
    if (!c.shape || !(desc == c.desc) || scale != c.scale) {
        c.shape = BuildShape(desc, scale);
        c.desc = desc;
        c.scale = scale;
    }
    c.transform = &o.transform();
    c.object = &o.gameObject();
    c.center = o.center;
    c.trigger = o.isTrigger;
    c.layer = ClampLayer(o.gameObject().Layer());
    c.body = FindBody(o);
    c.pose = WorldPose(t, c.center);
    c.watch.Capture(t);

    c.query.setCollisionShape(c.shape.get());
    c.query.setWorldTransform(c.pose);
    c.query.setUserPointer(&c);
    c.query.setUserIndex(c.layer);
    c.query.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    const int group = QueryGroupOf(c.trigger, c.body != nullptr);
    // Group and mask are fixed when an object is added, and they depend on the trigger flag and on
    // having a body: that is why a change of either needs a rehook and not just an update.
    _queries->addCollisionObject(&c.query, group, QueryMaskOf(group));
    c.queryInWorld = true;
    // A new object counts as moved, or it would sleep and DetectTriggers would not test it against
    // other resting objects.
    MarkMoved(c);

    if (c.body) {
        c.body->colliders.push_back(&c);
        // The pose as seen from the body: with an unrotated body at x = 10 and the shape at x =
        // 12, this is x = 2. It must be set before RebuildBody, which places the compound's child
        // by it.
        c.relative = c.body->body->getWorldTransform().inverse() * c.pose;
        // A trigger is listed with the body so that it follows it, but stays out of the compound
        // and so never pushes anything.
        if (!c.trigger) RebuildBody(*c.body);
    } else if (!c.trigger) {
        c.fixed.setCollisionShape(c.shape.get());
        c.fixed.setWorldTransform(c.pose);
        c.fixed.setUserPointer(&c);
        c.fixed.setUserIndex(c.layer);
        c.fixed.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        c.fixed.setFriction(0.0f);
        c.fixed.setRestitution(0.0f);
        // Static objects sleep, so the dynamics world never refreshes their bounds on its own.
        c.fixed.forceActivationState(ISLAND_SLEEPING);
        _dynamics->addCollisionObject(&c.fixed, DYNAMICS_STATIC, DYNAMICS_BODY);
        c.fixedInWorld = true;
    }
}

// Takes out only what the flags say is in, so it also works on a record that is partly hooked.
void PhysicsWorld::Unhook(ColliderRecord& c) {
    if (c.queryInWorld) {
        _queries->removeCollisionObject(&c.query);
        c.queryInWorld = false;
    }
    if (c.fixedInWorld) {
        _dynamics->removeCollisionObject(&c.fixed);
        c.fixedInWorld = false;
    }
    if (c.moved) {
        // A record that leaves must not stay in _moved, since DetectTriggers follows those
        // pointers. MarkMoved lists a record at most once, so one erase is enough.
        _moved.erase(std::find(_moved.begin(), _moved.end(), &c));
        c.moved = false;
    }
    if (BodyRecord* b = c.body) {
        // Off the list before the rebuild, which would otherwise add the shape to the compound
        // again.
        std::erase(b->colliders, &c);
        const bool solid = c.childIndex >= 0;
        c.body = nullptr;
        c.childIndex = -1;
        if (solid) RebuildBody(*b);
    }
}

// Keeps the slot, the registration number and the current trigger pairs, so a collider that still
// overlaps afterwards goes on with stays and gets no exit and second enter. The list of colliders
// is untouched, so loops over it may call this.
void PhysicsWorld::Rehook(ColliderRecord& c) {
    Unhook(c);
    Hook(c);
}

void PhysicsWorld::MarkMoved(ColliderRecord& c) {
    if (c.moved) return;
    c.moved = true;
    // Bullet skips pairs in which both objects sleep. Waking the moved ones limits the next
    // detection to pairs with at least one of them; DetectTriggers puts them back to sleep.
    c.query.forceActivationState(ACTIVE_TAG);
    _moved.push_back(&c);
}

void PhysicsWorld::PlaceQuery(ColliderRecord& c) {
    c.query.setWorldTransform(c.pose);
    // Done at once, so the broad phase agrees with the new pose even before the next detection.
    _queries->updateSingleAabb(&c.query);
    MarkMoved(c);
}

// Takes over a changed transform. For a collider on a body, the body's own pose must be up to date
// first, as the relative pose is derived from it.
void PhysicsWorld::UpdatePose(ColliderRecord& c) {
    const Transform& t = c.owner->transform();
    if (Abs(t.LossyScale()) != c.scale) {
        Rehook(c);  // the shape's dimensions change
        return;
    }
    c.pose = WorldPose(t, c.center);
    if (BodyRecord* b = c.body) {
        const btTransform relative = b->body->getWorldTransform().inverse() * c.pose;
        // When body and collider moved together the relative pose is unchanged and the compound is
        // left alone; it differs only when the collider moved within the body.
        if (!SamePose(relative, c.relative)) {
            c.relative = relative;
            if (c.childIndex >= 0) b->compound.updateChildTransform(c.childIndex, relative);
        }
    } else if (c.fixedInWorld) {
        c.fixed.setWorldTransform(c.pose);
        _dynamics->updateSingleAabb(&c.fixed);
    }
    PlaceQuery(c);
    c.watch.Capture(t);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] bodies

void PhysicsWorld::Register(Rigidbody& rb) {
    if (!rb._record) rb._record = std::make_unique<BodyRecord>(rb);
    BodyRecord& b = *rb._record;
    if (b.world == this) return;
    assert(!b.world && "rigid body registered with two worlds");
    b.world = this;
    b.slot = _bodies.size();
    _bodies.push_back(&b);
    const Transform& t = rb.transform();
    const btTransform pose(ToBt(t.Rotation()), ToBt(t.Position()));
    // Both poses, so that a kinematic body does not read its first placement as a fast move.
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.last = pose;
    b.watch.Capture(t);
    RebuildBody(b);
    // RebuildBody has just filled in the kinematic flag from the component. The velocities come
    // after it, for a body that is moved by the simulation.
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(rb._velocity));
        b.body->setAngularVelocity(ToBt(rb._angularVelocity));
    }
    // Colliders registered earlier, static or attached to an outer body, may now belong to this
    // one.
    RefreshAttachments(b);
}

void PhysicsWorld::Unregister(Rigidbody& rb) {
    if (rb._record && rb._record->world == this) Withdraw(*rb._record);
}

void PhysicsWorld::Forget(BodyRecord& b) {
    if (b.world != this) return;
    // Only a scene being torn down destroys a body that is still enabled: its colliders go too,
    // without looking for a new body among objects that are half destroyed.
    while (!b.colliders.empty()) {
        ColliderRecord* c = b.colliders.back();
        b.colliders.pop_back();
        // Cleared first so that the Unhook inside Forget does not rebuild the body, which would
        // add it to the dynamics world again.
        c->body = nullptr;
        c->childIndex = -1;
        Forget(*c);
    }
    Withdraw(b);
}

void PhysicsWorld::Withdraw(BodyRecord& b) {
    if (b.inWorld) {
        _dynamics->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const size_t i = b.slot;
    _bodies[i] = _bodies.back();
    _bodies[i]->slot = i;
    _bodies.pop_back();
    // Must be null before the colliders are detached: FindBody would otherwise find this same body
    // and attach them again, and the loop in DetachColliders would not end.
    b.world = nullptr;
    b.watch.Reset();
    DetachColliders(b);
}

void PhysicsWorld::DetachColliders(BodyRecord& b) {
    // Its colliders become static or join an outer body.
    while (!b.colliders.empty()) {
        ColliderRecord* c = b.colliders.back();
        b.colliders.pop_back();
        // With no body set, Unhook leaves this body alone; a rebuild here would put the withdrawn
        // body back into the world.
        c->body = nullptr;
        c->childIndex = -1;
        Rehook(*c);
    }
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
}

void PhysicsWorld::RefreshAttachments(BodyRecord& b) {
    const Transform& bodyTransform = b.owner->transform();
    for (ColliderRecord* c : _colliders) {
        if (c->body == &b || !c->owner->transform().IsChildOf(bodyTransform)) continue;
        // The nearest body wins: a collider below an inner body that is itself below this one
        // stays with the inner body.
        if (FindBody(*c->owner) == &b) Rehook(*c);
    }
}

bool PhysicsWorld::BodySettingsChanged(const BodyRecord& b) const {
    const Rigidbody& rb = *b.owner;
    return rb.mass != b.mass || rb.isKinematic != b.kinematic || rb.useGravity != b.gravity ||
           rb.constraints != b.constraints || ClampLayer(rb.gameObject().Layer()) != b.layer;
}

// Takes the body out, refills its compound and adds it again, because Bullet decides on filter
// bits and gravity when a body is added. Velocity survives this for a dynamic body, except along
// frozen axes.
void PhysicsWorld::RebuildBody(BodyRecord& b) {
    if (b.inWorld) {
        _dynamics->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    while (b.compound.getNumChildShapes() > 0) b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    int solids = 0;
    for (ColliderRecord* c : b.colliders) {
        c->childIndex = -1;
        if (c->trigger) continue;
        b.compound.addChildShape(c->relative, c->shape.get());
        // Child indices count solids only: for a solid, a trigger and a solid they are 0, -1 and
        // 1. UpdatePose uses them to move a single child.
        c->childIndex = solids++;
    }
    b.body->setCollisionShape(solids > 0 ? static_cast<btCollisionShape*>(&b.compound) : &b.placeholder);
    // Comes after the shape is set, because the inertia is calculated from it, and before the body
    // is added.
    ApplyBodySettings(b);
    int mask = 0;
    // Mask 0 lets the placeholder meet nothing. A kinematic body is not stopped by static
    // colliders, so it pairs with bodies only.
    if (solids > 0) mask = b.kinematic ? DYNAMICS_BODY : (DYNAMICS_STATIC | DYNAMICS_BODY);
    _dynamics->addRigidBody(b.body.get(), DYNAMICS_BODY, mask);
    b.inWorld = true;
}

void PhysicsWorld::ApplyBodySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.owner;
    b.mass = rb.mass;
    b.kinematic = rb.isKinematic;
    b.gravity = rb.useGravity;
    b.constraints = rb.constraints;
    b.layer = ClampLayer(rb.gameObject().Layer());
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        // Bullet takes mass 0 to mean an immovable body, so a dynamic one never gets less than
        // 0.0001.
        const float m = std::max(b.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.getCollisionShape()->calculateLocalInertia(m, inertia);
        body.setMassProps(m, inertia);
    }
    // Set after setMassProps, which marks a body of mass 0 as static; this puts back the kinematic
    // flag without the static one.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    using C = RigidbodyConstraints;
    // A factor of 0 stops solver impulses and forces from acting on a frozen axis, 1 leaves it
    // free.
    const auto free = [&](C c) { return HasConstraint(b.constraints, c) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(free(C::FreezePositionX), free(C::FreezePositionY), free(C::FreezePositionZ)));
    body.setAngularFactor(btVector3(free(C::FreezeRotationX), free(C::FreezeRotationY), free(C::FreezeRotationZ)));
    // Removes speed the body already had on an axis that is now frozen: (3, -2, 0) with y frozen
    // becomes (3, 0, 0).
    body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
    body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
    const bool falls = b.gravity && !b.kinematic;
    // Without this flag, adding the body to the world would give it the world's gravity again.
    body.setFlags(falls ? body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY : body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force by the body's mass, so the mass has to be set
    // before.
    body.setGravity(falls ? ToBt(_gravity) : btVector3(0, 0, 0));
    body.setFriction(0.0f);
    body.setRestitution(0.0f);
    body.setDamping(0.0f, 0.0f);
    body.setUserIndex(b.layer);
    // A handful of bodies: keeping them awake costs little and nothing ever needs waking.
    body.forceActivationState(DISABLE_DEACTIVATION);
}

// Carries a transform changed from outside into Bullet. The velocity of a dynamic body is left as
// it is, so a teleported body keeps its speed.
void PhysicsWorld::PushBodyTransform(BodyRecord& b) {
    const Transform& t = b.owner->transform();
    const btTransform pose(ToBt(t.Rotation()), ToBt(t.Position()));
    b.body->setWorldTransform(pose);
    // A kinematic body keeps its previous pose as the interpolation pose: Bullet derives its
    // velocity from the difference, which is what lets it push dynamic bodies.
    if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
    // Lets WriteBackBodies see whether the simulation moved the body away from this pose.
    b.last = pose;
    b.previous = pose;
    b.watch.Capture(t);
}

void PhysicsWorld::WriteBackBodies() {
    for (BodyRecord* b : _bodies) {
        // A kinematic body is led by its transform, so there is nothing to bring back.
        if (b->kinematic) continue;
        const btTransform& pose = b->body->getWorldTransform();
        // Exact comparison: a body the step did not move at all costs no transform writes and
        // leaves its colliders resting.
        if (pose == b->last) continue;
        b->last = pose;
        Transform& t = b->owner->transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // Recorded as seen, or the next sync would take this write for a move by game code and
        // push it back as a teleport.
        b->watch.Capture(t);
        for (ColliderRecord* c : b->colliders) {
            // Follows the simulated pose without reading the transform; this moves triggers on the
            // body as well as solids.
            c->pose = pose * c->relative;
            PlaceQuery(*c);
            c->watch.Capture(c->owner->transform());
        }
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] step

void PhysicsWorld::SyncTransforms() {
    if (_filtersChanged) {
        _filtersChanged = false;
        // Taking everything out and adding it again makes the broad phase form its pairs anew,
        // through the filter with the changed layer table.
        for (ColliderRecord* c : _colliders) Rehook(*c);
        for (BodyRecord* b : _bodies) RebuildBody(*b);
    }
    // Bodies before colliders: UpdatePose and Hook work out relative poses from the body's pose in
    // Bullet, which must be the new one by then.
    for (BodyRecord* b : _bodies) {
        if (BodySettingsChanged(*b)) RebuildBody(*b);
        Transform& t = b->owner->transform();
        // A requested move goes through the transform, so the watch below notices it and pushes it
        // like any other change.
        if (b->hasMovePosition) t.SetPosition(b->movePosition);
        if (b->hasMoveRotation) t.SetRotation(b->moveRotation);
        b->hasMovePosition = b->hasMoveRotation = false;
        if (b->watch.Check(t) != TransformWatch::Change::None) PushBodyTransform(*b);
    }
    // This walk touches every collider every step and is bound by memory latency, not work:
    // fetch a few colliders ahead so that their loads overlap.
    constexpr size_t AHEAD = 8;
    const size_t n = _colliders.size();
    for (size_t i = 0; i < n; ++i) {
        // Two stages: a record is fetched 16 places ahead, so that 8 steps later its pointers can
        // be read without waiting and used to fetch what they lead to.
        if (i + 2 * AHEAD < n) __builtin_prefetch(_colliders[i + 2 * AHEAD]);
        if (i + AHEAD < n) {
            const ColliderRecord* next = _colliders[i + AHEAD];
            __builtin_prefetch(next->owner);
            __builtin_prefetch(next->transform);
            __builtin_prefetch(next->object);
        }
        ColliderRecord* c = _colliders[i];
        // Checked before the transform, since a rehook reads the pose afresh too and makes the
        // second check needless.
        if (SettingsChanged(*c)) {
            Rehook(*c);
            continue;
        }
        switch (c->watch.Check(*c->transform)) {
            case TransformWatch::Change::None: break;
            case TransformWatch::Change::Moved: UpdatePose(*c); break;
            case TransformWatch::Change::Reparented:
                // A new parent matters only if it leads to another body; otherwise this is an
                // ordinary move.
                if (FindBody(*c->owner) != c->body) {
                    Rehook(*c);
                } else {
                    UpdatePose(*c);
                }
                break;
        }
    }
}

void PhysicsWorld::FixedStep(float dt) {
    SyncTransforms();
    if (!_bodies.empty()) {
        // The synced pose is where drawing starts to blend from, whether or not the step moves the
        // body.
        for (BodyRecord* b : _bodies) b->previous = b->last;
        // One step of exactly the fixed length: the scene already runs the fixed-step clock.
        _dynamics->stepSimulation(dt, 0, dt);
        // Before the triggers are looked for, as it also places the query objects at their new
        // poses.
        WriteBackBodies();
    }
    DetectTriggers();
    // Callbacks come last, when every pose and pair of this step is settled.
    DispatchEvents();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing between steps

void PhysicsWorld::BeginDraw(float fixedStepFraction) {
    // Blends dynamic bodies between their last two stepped poses, for drawing only; Bullet's side
    // is not touched. EndDraw must follow before the next step, which would otherwise take the
    // blended pose for a move.
    for (BodyRecord* b : _bodies) {
        if (b->kinematic || b->previous == b->last) continue;
        Transform& t = b->owner->transform();
        // Moved by game code since the step: what it put there is what it wants seen.
        if (b->watch.Check(t) != TransformWatch::Change::None) continue;
        // A collider moved by game code is still waiting for the next sync. EndDraw records
        // collider transforms as seen, which would swallow that move, so such a body is drawn
        // where it stands.
        if (std::any_of(b->colliders.begin(), b->colliders.end(), [](const ColliderRecord* c) {
                return c->watch.Check(*c->transform) != TransformWatch::Change::None;
            }))
            continue;
        // With the fraction at 0.25, a body that went from x = 2 to x = 3 is drawn at 2.25, so
        // drawing trails the simulation by up to one step.
        const btVector3 origin = b->previous.getOrigin().lerp(b->last.getOrigin(), fixedStepFraction);
        const btQuaternion rotation = b->previous.getRotation().slerp(b->last.getRotation(), fixedStepFraction);
        t.SetPosition(FromBt(origin));
        t.SetRotation(FromBt(rotation));
        b->drawnBlended = true;
    }
}

void PhysicsWorld::EndDraw() {
    for (BodyRecord* b : _bodies) {
        // Bodies that BeginDraw passed over keep their transforms, including moves by game code
        // that the next sync has to find.
        if (!b->drawnBlended) continue;
        b->drawnBlended = false;
        Transform& t = b->owner->transform();
        t.SetPosition(FromBt(b->last.getOrigin()));
        t.SetRotation(FromBt(b->last.getRotation()));
        // Back where the step left it, so the next step sees no move.
        b->watch.Capture(t);
        // The colliders moved along with the blended transform and back; recording them keeps the
        // next step from updating each one for nothing.
        for (ColliderRecord* c : b->colliders) c->watch.Capture(c->owner->transform());
    }
}

}  // namespace engine
