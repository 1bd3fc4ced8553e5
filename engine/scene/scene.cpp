#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
// Slack in seconds for rounding in the fixed-step accumulator; without it, frames that add up to a
// hair less than one step would wait a frame longer.
constexpr double TIME_EPSILON = 1e-6;
}

Scene::Scene() {
    // Room for a busy frame's destroys from the start, so that the first of them allocates nothing.
    for (auto* list : {&_marked, &_flushDoomed, &_flushRoots, &_flushStack}) list->reserve(256);
}

Scene::~Scene() {
    // Tear down without calling hooks: the systems and components may refer to each other.
    _roots.clear();
    _components.clear();
    _searches.clear();
    _updaters.entries.clear();
    _fixedUpdaters.entries.clear();
    _lateUpdaters.entries.clear();
    for (auto& o : _objects) {
        if (!o) continue;
        for (Transform* child : o->transform()._children) child->_parent = nullptr;
        o->transform()._children.clear();
        o->transform()._parent = nullptr;
    }
    _objects.clear();
    _systems.clear();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objects

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    _objects.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    ++_objectsCreated;
    GameObject& go = *_objects.back();
    go._order = ++_objectOrder;
    go._slot = _objects.size() - 1;
    if (parent) {
        go._transform._parent = parent;
        parent->_children.push_back(&go._transform);
        go._activeInHierarchy = parent->gameObject().ActiveInHierarchy();
    } else {
        _roots.push_back(&go);
    }
    return go;
}

GameObject& Scene::Instantiate(const Prefab& prefab, Transform* parent) {
    // With asserts compiled out, calling the empty std::function throws std::bad_function_call.
    assert(prefab.build && "Instantiate of an empty prefab");
    return Construct([&]() -> GameObject& { return prefab.build(*this, parent); });
}

void Scene::OnComponentAdded(Component& c) {
    c._order = ++_componentOrder;
    c._slot = _components.size();
    _components.push_back(&c);
    for (uint32_t search : SearchesOf(c)) _searches[search].found.push_back(&c);
    if (CanAwaken()) {
        if (c.gameObject().ActiveInHierarchy()) Awaken(c);
    } else {
        _pendingAwake.push_back(c.Id());
    }
}

const std::vector<Component*>& Scene::ComponentsOfType(const void* key, TypeTest test) const {
    const auto [it, added] = _searchOfType.try_emplace(key, static_cast<uint32_t>(_searches.size()));
    if (added) {
        // The first search for this type walks every component; from now on the list follows
        // the components that come and go (OnComponentAdded, FlushDestroys).
        TypeSearch& search = _searches.emplace_back();
        search.test = test;
        for (Component* c : _components) {
            if (c && !c->_destroyPending && test(c)) search.found.push_back(c);
        }
    }
    return _searches[it->second].found;
}

const std::vector<uint32_t>& Scene::SearchesOf(const Component& c) const {
    ClassSearches& of = _searchesOfClass[c._type];
    for (; of.tested < _searches.size(); ++of.tested) {
        if (_searches[of.tested].test(&c)) of.passed.push_back(static_cast<uint32_t>(of.tested));
    }
    return of.passed;
}

void Scene::Awaken(Component& c) {
    if (c._awakened) return;
    // Set before the call, so that an Awake that leads back here does not run twice.
    c._awakened = true;
    c.Awake();
    // Tested after Awake, which may have disabled, deactivated or destroyed the component.
    if (c._enabled && c.gameObject().ActiveInHierarchy() && !c._destroyPending) SignalEnable(c);
}

void Scene::AwakenPending() {
    // Components created by an Awake join the list and are handled in the same pass. A scene's
    // worth of new components is far larger than the caches, and this walk is bound by fetching
    // each component and its object: fetch a few ahead so that their loads overlap.
    constexpr size_t AHEAD = 8;
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        if (i + 2 * AHEAD < _pendingAwake.size()) __builtin_prefetch(Object::Resolve(_pendingAwake[i + 2 * AHEAD]));
        if (i + AHEAD < _pendingAwake.size()) {
            if (const auto* next = static_cast<const Component*>(Object::Resolve(_pendingAwake[i + AHEAD])))
                __builtin_prefetch(next->_gameObject);
        }
        auto* c = static_cast<Component*>(Object::Resolve(_pendingAwake[i]));
        if (c && !c->_destroyPending && c->gameObject().ActiveInHierarchy()) Awaken(*c);
    }
    _pendingAwake.clear();
}

void Scene::SignalEnable(Component& c) {
    if (c._enableSignalled) return;
    c._enableSignalled = true;
    UpdateHookLists(c);
    c.OnEnable();
    if (!c._started) _pendingStart.push_back(c.Id());
}

void Scene::SignalDisable(Component& c) {
    if (!c._enableSignalled) return;
    c._enableSignalled = false;
    UpdateHookLists(c);
    c.OnDisable();
}

void Scene::ComponentDoomed(Component& c) {
    if (c._destroyPending) return;
    c._destroyPending = true;
    UpdateHookLists(c);
    for (uint32_t search : SearchesOf(c)) {
        if (!_searches[search].dooming) _doomingSearches.push_back(search);
        _searches[search].dooming = true;
    }
}

void Scene::UpdateHookLists(Component& c) {
    const bool listed = c._enableSignalled && !c._destroyPending;
    for (HookList* list : {&_fixedUpdaters, &_updaters, &_lateUpdaters}) {
        const bool in = (c._listed & list->hook) != 0;
        if (listed && !in && (c._hooks & list->hook) != 0) JoinHookList(*list, c);
        else if (!listed && in) LeaveHookList(*list, c);
    }
}

bool Scene::EarlierMade(const Component* a, const Component* b) { return a->_order < b->_order; }

void Scene::JoinHookList(HookList& list, Component& c) {
    const auto at = std::upper_bound(list.entries.begin(), list.entries.end(), &c, EarlierMade);
    const auto index = static_cast<size_t>(at - list.entries.begin());
    list.entries.insert(at, &c);
    c._listed |= list.hook;
    if (!list.walking) return;
    if (index < list.next) {
        ++list.next;
        ++list.end;
    } else if (c._order < list.walkOrderLimit) {
        ++list.end;  // ahead of the walk and made before it began: called in this walk
    }
}

void Scene::LeaveHookList(HookList& list, Component& c) {
    const auto at = std::lower_bound(list.entries.begin(), list.entries.end(), &c, EarlierMade);
    assert(at != list.entries.end() && *at == &c);
    if (at == list.entries.end() || *at != &c) return;
    const auto index = static_cast<size_t>(at - list.entries.begin());
    list.entries.erase(at);
    c._listed &= ~list.hook;
    if (!list.walking) return;
    if (index < list.next) {
        --list.next;
        --list.end;
    } else if (index < list.end) {
        --list.end;
    }
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    c._enabled = enabled;
    // Before Awake only the flag is kept; Awaken reads it later.
    if (!c._awakened) return;
    // Enabling on an inactive object calls nothing yet; OnEnable follows when the object becomes
    // active.
    if (enabled && c.gameObject().ActiveInHierarchy() && !c._destroyPending) {
        SignalEnable(c);
    } else if (!enabled) {
        SignalDisable(c);
    }
}

void Scene::OnActiveSelfChanged(GameObject& object) { UpdateHierarchyActivity(object); }

// Keeps _roots equal to the set of objects without a parent. It reads the transform's parent, so
// the new one must be in place before this is called; a detached object joins at the end.
void Scene::OnParentChanged(GameObject& object) {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (object.transform().Parent()) {
        if (it != _roots.end()) _roots.erase(it);
    } else if (it == _roots.end()) {
        _roots.push_back(&object);
    }
    UpdateHierarchyActivity(object);
}

// For an object that is not a root the result is _roots.size().
size_t Scene::RootSiblingIndex(const GameObject& object) const {
    return static_cast<size_t>(std::find(_roots.begin(), _roots.end(), &object) - _roots.begin());
}

void Scene::UpdateHierarchyActivity(GameObject& object) {
    // First settle every flag of the subtree, then call the hooks, so a hook sees a consistent tree
    // and may itself change activity without disturbing this walk. A hook's own change runs one
    // level deeper on scratch lists of its own; the lists are kept, so switching parts of the scene
    // on and off every frame allocates nothing.
    if (_activityDepth >= _activityScratch.size()) _activityScratch.push_back(std::make_unique<ActivityScratch>());
    // Held through a unique_ptr, so this reference survives when a nested call makes
    // _activityScratch grow.
    ActivityScratch& scratch = *_activityScratch[_activityDepth];
    struct Depth {
        size_t& depth;
        // Steps back on every way out, also when a hook throws.
        ~Depth() { --depth; }
    } depth{++_activityDepth};
    std::vector<GameObject*>& changed = scratch.changed;
    std::vector<GameObject*>& stack = scratch.stack;
    std::vector<ObjectId>& components = scratch.components;
    changed.clear();
    stack.assign(1, &object);
    components.clear();
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        const Transform* parent = go->transform().Parent();
        // A parent is settled before its children are popped, so its flag already has the new
        // value.
        const bool now = go->_activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
        if (now == go->_activeInHierarchy) continue;  // unchanged here, so unchanged below
        go->_activeInHierarchy = now;
        if (!now) ++go->_deactivationEpoch;
        changed.push_back(go);
        // Pushed in reverse so that the children are popped in sibling order.
        for (auto it = go->transform().Children().rbegin(); it != go->transform().Children().rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    for (GameObject* go : changed) {
        // Collected as handles, because a hook called below may lead to components being freed
        // before their turn.
        for (const auto& c : go->_components) components.push_back(c->Id());
    }
    for (ObjectId id : components) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || c->_destroyPending) continue;
        // Read afresh for each component: an earlier hook may have switched the object back.
        const bool active = c->gameObject().ActiveInHierarchy();
        if (active) {
            if (!CanAwaken()) continue;
            if (!c->_awakened) {
                Awaken(*c);
            } else if (c->_enabled) {
                SignalEnable(*c);
            }
        } else {
            SignalDisable(*c);
        }
    }
}

void Scene::MarkDestroyed(GameObject& object) {
    const bool newlyDoomed = !object._destroyPending;
    object._destroyPending = true;
    for (auto& c : object._components) ComponentDoomed(*c);
    if (newlyDoomed) {
        _marked.push_back(&object);
        for (auto& s : _systems) s->BeforeDestroy(object);
    }
}

void Scene::MarkSubtreeDestroyed(GameObject& object) {
    MarkDestroyed(object);
    for (Transform* child : object.transform().Children()) MarkSubtreeDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    // The subtree is marked at once so that it stops updating this frame; FlushDestroys settles
    // the final set from the tree as it is at the end of the frame.
    MarkSubtreeDestroyed(object);
    _hasDestroys = true;
}

void Scene::Destroy(Component& component) {
    if (component._destroyPending) return;
    ComponentDoomed(component);
    _destroyComponents.push_back(&component);
    _hasDestroys = true;
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    // Made a root first: DoReload reads the flag on roots only, and a flagged child would go down
    // with its root.
    object.transform().SetParent(nullptr);
    object._dontDestroyOnLoad = true;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    const TagId id(tag);
    for (const auto& o : _objects) {
        if (o && o->_activeInHierarchy && !o->_destroyPending && o->_tag == id) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const TagId id(tag);
    for (const auto& o : _objects) {
        if (o && o->_activeInHierarchy && !o->_destroyPending && o->_tag == id) out.push_back(o.get());
    }
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (o && o->_activeInHierarchy && !o->_destroyPending && o->_name == name) return o.get();
    }
    return nullptr;
}

void Scene::RunDestroyHooks(Component& c) {
    if (c._destroyHooksRun) return;
    // Set first, so a hook that leads back here cannot start the sequence again.
    c._destroyHooksRun = true;
    if (c._enableSignalled) SignalDisable(c);
    // OnDestroy answers Awake: a component that never awakened gets neither.
    if (c._awakened) c.OnDestroy();
}

void Scene::FlushDestroys() {
    if (!_hasDestroys) return;
    // Which objects go is settled here, from the tree as it is now: an object moved under a doomed
    // parent since Destroy goes with it, and a doomed object moved elsewhere still goes (and leaves
    // its new parent). Hooks may destroy more, so repeat until a pass finds nothing new. Only the
    // objects marked this frame are looked at, never the whole scene.
    // Scratch lists kept between frames: a frame that destroys something allocates nothing here.
    std::vector<GameObject*>& doomed = _flushDoomed;
    doomed.clear();
    size_t settled = 0;  // _marked before this has been taken
    bool found = true;
    while (found) {
        found = false;
        for (size_t ci = 0; ci < _destroyComponents.size(); ++ci) {
            Component* c = _destroyComponents[ci];
            if (!c->_destroyHooksRun) {
                found = true;
                RunDestroyHooks(*c);
            }
        }
        // Roots of the doomed subtrees in creation order, as a walk of the whole scene meets them.
        std::vector<GameObject*>& roots = _flushRoots;
        roots.assign(_marked.begin() + static_cast<std::ptrdiff_t>(settled), _marked.end());
        settled = _marked.size();
        std::sort(roots.begin(), roots.end(), [](const GameObject* a, const GameObject* b) { return a->_order < b->_order; });
        const size_t before = doomed.size();
        for (GameObject* root : roots) {
            if (root->_destroyWalked) continue;
            const Transform* parent = root->transform().Parent();
            if (parent && parent->gameObject()._destroyPending && !parent->gameObject()._destroyWalked) continue;
            _flushStack.assign(1, root);
            SettleDoomed(doomed);
        }
        settled = _marked.size();  // marked by the walks above, and walked with their roots
        for (size_t i = before; i < doomed.size(); ++i) {
            found = true;
            for (auto& c : doomed[i]->_components) {
                if (c->_enableSignalled && !c->_destroyHooksRun) SignalDisable(*c);
            }
            for (auto& c : doomed[i]->_components) RunDestroyHooks(*c);
        }
        if (_marked.size() > settled) found = true;
    }
    // The kept searches first: they read each component's flag, and the lists below delete them.
    for (uint32_t search : _doomingSearches) {
        std::erase_if(_searches[search].found, [](const Component* c) { return c->_destroyPending; });
        _searches[search].dooming = false;
    }
    _doomingSearches.clear();
    // Remove destroyed components that live on surviving objects.
    for (Component* c : _destroyComponents) {
        GameObject& go = c->gameObject();
        if (go._destroyPending) continue;
        _components[c->_slot] = nullptr;
        ++_componentGaps;
        auto& list = go._components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    for (GameObject* go : doomed) {
        Transform& t = go->transform();
        if (t._parent && !t._parent->gameObject()._destroyPending) t.DetachFromParent();
    }
    if (std::any_of(doomed.begin(), doomed.end(), [](const GameObject* g) { return !g->transform().Parent(); })) {
        std::erase_if(_roots, [](const GameObject* g) { return g->_destroyPending; });
    }
    for (GameObject* go : doomed) {
        for (const auto& c : go->_components) _components[c->_slot] = nullptr;
        _componentGaps += go->_components.size();
    }
    // Children first, so that no transform is left pointing at a parent already deleted.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        _objects[(*it)->_slot].reset();
        ++_objectGaps;
    }
    doomed.clear();  // gone now: no pointer into them is kept
    _marked.clear();
    _destroyComponents.clear();
    _hasDestroys = false;
    CloseGaps();
}

void Scene::SettleDoomed(std::vector<GameObject*>& doomed) {
    std::vector<GameObject*>& stack = _flushStack;
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        if (go->_destroyWalked) continue;
        MarkDestroyed(*go);
        go->_destroyWalked = true;
        doomed.push_back(go);
        for (Transform* child : go->transform().Children()) stack.push_back(&child->gameObject());
    }
}

void Scene::CloseGaps() {
    if (_objectGaps > 64 && _objectGaps * 2 > _objects.size()) {
        std::erase_if(_objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
        for (size_t i = 0; i < _objects.size(); ++i) _objects[i]->_slot = i;
        _objectGaps = 0;
    }
    if (_componentGaps > 64 && _componentGaps * 2 > _components.size()) {
        std::erase(_components, nullptr);
        for (size_t i = 0; i < _components.size(); ++i) _components[i]->_slot = i;
        _componentGaps = 0;
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] load and reload

void Scene::Load() {
    _loaded = true;
    Construct([this] {
        if (_builder) _builder(*this);
    });
    ++_loadCount;
}

void Scene::DoReload() {
    // Cleared first, so a reload requested by a hook or the builder during this one is kept for a
    // later frame.
    _reloadRequested = false;
    for (auto& s : _systems) s->BeforeUnload();
    // Walks a copy, so a change to _roots made while systems react to Destroy does not disturb the
    // loop.
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        if (!root->_dontDestroyOnLoad) Destroy(*root);
    }
    // The old objects must be gone before Load, or the builder would work beside them.
    FlushDestroys();
    // Calls owned by components that are gone would be skipped anyway; drop them now.
    _scheduler.DropCallsOfGoneOwners();
    // Starts still owed to components that survive the reload are kept.
    std::erase_if(_pendingStart, [](ObjectId id) { return !Object::Resolve(id); });
    Load();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame

void Scene::RunPendingStarts() {
    while (!_pendingStart.empty()) {
        // Start may enable more components; they land in the emptied _pendingStart and are served
        // by the next round of this loop, within the same call.
        _startScratch.swap(_pendingStart);
        for (ObjectId id : _startScratch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            // A component disabled before its start is dropped here. _started stays false, so
            // SignalEnable queues it again.
            if (!c || c->_started || !c->_enableSignalled || c->_destroyPending) continue;
            c->_started = true;
            c->Start();
        }
        _startScratch.clear();
    }
}

void Scene::CallHook(HookList& list, void (Component::*call)()) {
    assert(!list.walking && "a hook list walked inside its own walk");
    list.walking = true;
    list.next = 0;
    list.end = list.entries.size();
    list.walkOrderLimit = _componentOrder + 1;  // components made by a hook join on the next frame
    while (list.next < list.end) {
        Component* c = list.entries[list.next++];
        assert(c->_enableSignalled && !c->_destroyPending);
        if (!c->_started) continue;
        (c->*call)();
        // A default hook: the type had none after all.
        if ((c->_hooks & list.hook) == 0 && (c->_listed & list.hook) != 0) LeaveHookList(list, *c);
    }
    list.walking = false;
}

void Scene::Frame(float unscaledDt) {
    _time.unscaledDeltaTime = unscaledDt;
    _time.deltaTime = unscaledDt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += unscaledDt;
    ++_time.frameCount;

    RunPendingStarts();

    _fixedAccumulator += _time.deltaTime;
    const double fixed = _time.fixedDeltaTime;
    int steps = 0;
    while (_fixedAccumulator + TIME_EPSILON >= fixed && steps < Time::MAX_FIXED_STEPS_PER_FRAME) {
        _time.inFixedStep = true;
        CallHook(_fixedUpdaters, &Component::FixedUpdate);
        for (auto& s : _systems) s->FixedStep(_time.fixedDeltaTime);
        _time.inFixedStep = false;
        _fixedAccumulator -= fixed;
        _time.fixedTime += fixed;
        ++steps;
    }
    // A long stall must not snowball into ever more steps: drop what the cap left over.
    if (steps == Time::MAX_FIXED_STEPS_PER_FRAME) _fixedAccumulator = std::min(_fixedAccumulator, fixed);
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;

    RunPendingStarts();
    CallHook(_updaters, &Component::Update);
    _scheduler.RunDue();
    for (auto& s : _systems) s->AfterUpdate(_time.deltaTime);
    CallHook(_lateUpdaters, &Component::LateUpdate);
    const float fraction = static_cast<float>(std::clamp(_fixedAccumulator / fixed, 0.0, 1.0));
    for (auto& s : _systems) s->BeginDraw(fraction);
    for (auto& s : _systems) s->AfterLateUpdate(unscaledDt);
    for (auto& s : _systems) s->Render();
    for (auto& s : _systems) s->EndDraw();
    FlushDestroys();
    if (_reloadRequested) DoReload();
}

void Scene::ApplicationPause(bool paused) {
    for (size_t i = 0, n = _components.size(); i < n; ++i) {
        Component* c = _components[i];
        if (c && c->_enableSignalled && !c->_destroyPending) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] time and scheduling

void Scene::SetTimeScale(float scale) {
    // Written as a negated >= so that NaN, which fails every comparison, is refused too.
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        log::Error("time scale {} refused: it must be a finite number, 0 or more; it stays {}", scale, _time.timeScale);
        return;
    }
    _time.timeScale = scale;
}

Scheduler::OwnerKey Scene::ScheduleKey(const Component& owner) {
    const ObjectId id = owner.Id();
    // Generation in the upper half, index in the lower: index 5 of generation 2 gives 0x200000005.
    // ResolveOwner takes it apart again.
    return (static_cast<uint64_t>(id.generation) << 32u) | id.index;
}

namespace {
// Only components schedule (Scene::ScheduleKey), so a key names a Component while it resolves.
Component* ResolveOwner(Scheduler::OwnerKey key) {
    return static_cast<Component*>(Object::Resolve(ObjectId{static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32u)}));
}
}  // namespace

bool Scene::ScheduleOwnerAlive(Scheduler::OwnerKey key) {
    const Component* c = ResolveOwner(key);
    // False from Destroy on, before the component is freed.
    return c && !c->_destroyPending;
}

ScheduleOwnerState Scene::ScheduleOwner(Scheduler::OwnerKey key) {
    const Component* c = ResolveOwner(key);
    if (!c) return {};
    const GameObject& go = c->gameObject();
    // The deactivation count reveals that the object was switched off and on again during a wait,
    // which `active` alone would hide.
    return {.alive = !c->_destroyPending, .active = go.ActiveInHierarchy(), .deactivations = go.DeactivationEpoch()};
}

// The view points into the object's own name, so use it before the object is renamed or freed; it
// is empty when the owner is gone.
std::string_view Scene::ScheduleOwnerName(Scheduler::OwnerKey key) {
    const Component* c = ResolveOwner(key);
    return c ? std::string_view(c->gameObject().Name()) : std::string_view();
}

}  // namespace engine
