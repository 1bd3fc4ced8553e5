// Trigger pairs: found after each step from the query world's contact manifolds, compared with
// the previous step's pairs, and reported. Callbacks may switch colliders off, deactivate or
// destroy objects: events are queued with handles and checked again before each delivery, and a
// pair that ends inside a callback queues its exit behind the events already waiting.
#include <algorithm>

#include "engine/physics/physics_records.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {
uint64_t PairKey(const ColliderRecord& a, const ColliderRecord& b) {
    return (uint64_t{a.owner->Id().index} << 32) | b.owner->Id().index;
}
}  // namespace

void PhysicsWorld::DetectTriggers() {
    _scratchPairs.clear();
    if (!_moved.empty()) {
        btCollisionDispatcher& dispatcher = *_queryDispatcher;
        // Contact points kept from earlier steps could still claim an overlap that has ended;
        // pairs with a moved object are measured afresh. Pairs of two resting objects keep theirs.
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getBody0()->isActive() || m->getBody1()->isActive()) m->clearManifold();
        }
        _queries->performDiscreteCollisionDetection();
        for (ColliderRecord* c : _moved) {
            c->query.forceActivationState(ISLAND_SLEEPING);
            c->moved = false;
        }
        _moved.clear();
    }
    btCollisionDispatcher& dispatcher = *_queryDispatcher;
    for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int p = 0, np = m->getNumContacts(); p < np && !touching; ++p) {
            touching = m->getContactPoint(p).getDistance() <= 0.0f;
        }
        if (!touching) continue;
        auto* a = static_cast<ColliderRecord*>(m->getBody0()->getUserPointer());
        auto* b = static_cast<ColliderRecord*>(m->getBody1()->getUserPointer());
        if (a->owner->Id().index > b->owner->Id().index) std::swap(a, b);
        _scratchPairs.push_back({PairKey(*a, *b), a, b});
    }
    std::sort(_scratchPairs.begin(), _scratchPairs.end());
    _scratchPairs.erase(std::unique(_scratchPairs.begin(), _scratchPairs.end(),
                                    [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                        _scratchPairs.end());

    // Exits first, then enters, then stays, each in pair order, so that runs repeat exactly.
    const auto event = [this](EventKind kind, const Pair& p) {
        _events.push_back({kind, p.a->owner->Id(), p.b->owner->Id(), p.a->registration, p.b->registration});
    };
    const auto merge = [&](auto&& onOld, auto&& onNew, auto&& onBoth) {
        size_t i = 0;
        size_t j = 0;
        while (i < _pairs.size() || j < _scratchPairs.size()) {
            if (j == _scratchPairs.size() || (i < _pairs.size() && _pairs[i].key < _scratchPairs[j].key)) {
                onOld(_pairs[i++]);
            } else if (i == _pairs.size() || _scratchPairs[j].key < _pairs[i].key) {
                onNew(_scratchPairs[j++]);
            } else {
                onBoth(_scratchPairs[j]);
                ++i;
                ++j;
            }
        }
    };
    const auto none = [](const Pair&) {};
    merge([&](const Pair& p) { event(EventKind::Exit, p); }, none, none);
    merge(none, [&](const Pair& p) { event(EventKind::Enter, p); }, none);
    merge(none, none, [&](const Pair& p) { event(EventKind::Stay, p); });
    _pairs.swap(_scratchPairs);
}

void PhysicsWorld::EndPairsOf(ColliderRecord& c, bool tell) {
    std::erase_if(_pairs, [&](const Pair& p) {
        if (p.a != &c && p.b != &c) return false;
        if (!tell) return true;
        // A pair whose enter is still waiting was never announced: drop the enter, and say no exit.
        bool announced = true;
        for (size_t k = _dispatching ? _dispatchIndex + 1 : _events.size(); k < _events.size(); ++k) {
            TriggerEvent& e = _events[k];
            if (e.kind == EventKind::Enter && e.a == p.a->owner->Id() && e.b == p.b->owner->Id()) {
                e.kind = EventKind::Dropped;
                announced = false;
            }
        }
        if (announced) {
            _events.push_back({EventKind::Exit, p.a->owner->Id(), p.b->owner->Id(), p.a->registration,
                               p.b->registration});
        }
        return true;
    });
}

bool PhysicsWorld::StillRegistered(const Collider& c, uint32_t registration) const {
    return c._record && c._record->world == this && c._record->registration == registration;
}

void PhysicsWorld::DispatchEvents() {
    if (_dispatching) return;  // the outer loop picks up what was queued
    _dispatching = true;
    for (size_t i = 0; i < _events.size(); ++i) {
        _dispatchIndex = i;
        const TriggerEvent e = _events[i];  // a copy: callbacks may queue more and move the list
        if (e.kind == EventKind::Dropped) continue;
        auto* a = static_cast<Collider*>(Object::Resolve(e.a));
        auto* b = static_cast<Collider*>(Object::Resolve(e.b));
        if (!a || !b) continue;
        // An enter or stay is stale once either side left the world or awaits destruction. It is
        // judged once, so that both sides hear it even if the first side's callback ends the pair:
        // the exit queued by that callback then follows on both sides.
        if (e.kind != EventKind::Exit &&
            !(StillRegistered(*a, e.aRegistration) && StillRegistered(*b, e.bRegistration) &&
              a->IsActiveAndEnabled() && b->IsActiveAndEnabled())) {
            continue;
        }
        Deliver(e.kind, *a, *b);
        Deliver(e.kind, *b, *a);
    }
    _events.clear();
    _dispatching = false;
}

void PhysicsWorld::Deliver(EventKind kind, Collider& receiverSide, Collider& other) {
    const GameObject& go = receiverSide.gameObject();
    // Components added by a callback join from the next event on.
    for (size_t i = 0, n = go.Components().size(); i < n && i < go.Components().size(); ++i) {
        Component* c = go.Components()[i].get();
        if (!c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case EventKind::Enter: c->OnTriggerEnter(other); break;
            case EventKind::Stay: c->OnTriggerStay(other); break;
            case EventKind::Exit: c->OnTriggerExit(other); break;
            case EventKind::Dropped: return;
        }
    }
}

}  // namespace engine
