#include "engine/scene/scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/platform/log.h"

namespace engine {

namespace {
constexpr double TIME_EPSILON = 1e-6;
}

Scene::Scene() = default;

Scene::~Scene() {
    // Tear down without calling hooks: the systems and components may refer to each other.
    _roots.clear();
    _components.clear();
    _typeSearches.clear();
    _updaters.clear();
    _fixedUpdaters.clear();
    _lateUpdaters.clear();
    for (auto& o : _objects) {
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
    assert(prefab.build && "Instantiate of an empty prefab");
    return Construct([&]() -> GameObject& { return prefab.build(*this, parent); });
}

void Scene::OnComponentAdded(Component& c) {
    _components.push_back(&c);
    ComponentsChanged();
    _updaters.push_back(&c);
    _fixedUpdaters.push_back(&c);
    _lateUpdaters.push_back(&c);
    if (CanAwaken()) {
        if (c.gameObject().ActiveInHierarchy()) Awaken(c);
    } else {
        _pendingAwake.push_back(c.Id());
    }
}

const std::vector<Component*>& Scene::ComponentsOfType(const void* key, TypeTest test) const {
    TypeSearch& search = _typeSearches[key];
    if (search.version != _componentsVersion) {
        search.found.clear();
        for (Component* c : _components) {
            if (!c->_destroyPending && test(c)) search.found.push_back(c);
        }
        search.version = _componentsVersion;
    }
    return search.found;
}

void Scene::Awaken(Component& c) {
    if (c._awakened) return;
    c._awakened = true;
    c.Awake();
    if (c._enabled && c.gameObject().ActiveInHierarchy() && !c._destroyPending) SignalEnable(c);
}

void Scene::AwakenPending() {
    // Components created by an Awake join the list and are handled in the same pass.
    for (size_t i = 0; i < _pendingAwake.size(); ++i) {
        auto* c = static_cast<Component*>(Object::Resolve(_pendingAwake[i]));
        if (c && !c->_destroyPending && c->gameObject().ActiveInHierarchy()) Awaken(*c);
    }
    _pendingAwake.clear();
}

void Scene::SignalEnable(Component& c) {
    if (c._enableSignalled) return;
    c._enableSignalled = true;
    c.OnEnable();
    if (!c._started) _pendingStart.push_back(c.Id());
}

void Scene::SignalDisable(Component& c) {
    if (!c._enableSignalled) return;
    c._enableSignalled = false;
    c.OnDisable();
}

void Scene::SetComponentEnabled(Component& c, bool enabled) {
    c._enabled = enabled;
    if (!c._awakened) return;
    if (enabled && c.gameObject().ActiveInHierarchy() && !c._destroyPending) {
        SignalEnable(c);
    } else if (!enabled) {
        SignalDisable(c);
    }
}

void Scene::OnActiveSelfChanged(GameObject& object) { UpdateHierarchyActivity(object); }

void Scene::OnParentChanged(GameObject& object) {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (object.transform().Parent()) {
        if (it != _roots.end()) _roots.erase(it);
    } else if (it == _roots.end()) {
        _roots.push_back(&object);
    }
    UpdateHierarchyActivity(object);
}

size_t Scene::RootSiblingIndex(const GameObject& object) const {
    return static_cast<size_t>(std::find(_roots.begin(), _roots.end(), &object) - _roots.begin());
}

void Scene::UpdateHierarchyActivity(GameObject& object) {
    // First settle every flag of the subtree, then call the hooks, so a hook sees a consistent tree
    // and may itself change activity without disturbing this walk. A hook's own change runs one
    // level deeper on scratch lists of its own; the lists are kept, so switching parts of the scene
    // on and off every frame allocates nothing.
    if (_activityDepth >= _activityScratch.size()) _activityScratch.push_back(std::make_unique<ActivityScratch>());
    ActivityScratch& scratch = *_activityScratch[_activityDepth];
    struct Depth {
        size_t& depth;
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
        const bool now = go->_activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
        if (now == go->_activeInHierarchy) continue;  // unchanged here, so unchanged below
        go->_activeInHierarchy = now;
        if (!now) ++go->_deactivationEpoch;
        changed.push_back(go);
        for (auto it = go->transform().Children().rbegin(); it != go->transform().Children().rend(); ++it) {
            stack.push_back(&(*it)->gameObject());
        }
    }
    for (GameObject* go : changed) {
        for (const auto& c : go->_components) components.push_back(c->Id());
    }
    for (ObjectId id : components) {
        auto* c = static_cast<Component*>(Object::Resolve(id));
        if (!c || c->_destroyPending) continue;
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
    for (auto& c : object._components) c->_destroyPending = true;
    ComponentsChanged();
    if (newlyDoomed) {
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
    component._destroyPending = true;
    ComponentsChanged();
    _destroyComponents.push_back(&component);
    _hasDestroys = true;
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    object.transform().SetParent(nullptr);
    object._dontDestroyOnLoad = true;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    const TagId id(tag);
    for (const auto& o : _objects) {
        if (o->_activeInHierarchy && !o->_destroyPending && o->_tag == id) return o.get();
    }
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const TagId id(tag);
    for (const auto& o : _objects) {
        if (o->_activeInHierarchy && !o->_destroyPending && o->_tag == id) out.push_back(o.get());
    }
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& o : _objects) {
        if (o->_activeInHierarchy && !o->_destroyPending && o->_name == name) return o.get();
    }
    return nullptr;
}

void Scene::RunDestroyHooks(Component& c) {
    if (c._destroyHooksRun) return;
    c._destroyHooksRun = true;
    if (c._enableSignalled) SignalDisable(c);
    if (c._awakened) c.OnDestroy();
}

void Scene::FlushDestroys() {
    if (!_hasDestroys) return;
    // Which objects go is settled here, from the tree as it is now: an object moved under a doomed
    // parent since Destroy goes with it, and a doomed object moved elsewhere still goes (and leaves
    // its new parent). Hooks may destroy more, so repeat until a pass finds nothing new.
    // Scratch lists kept between frames: a frame that destroys something allocates nothing here.
    std::vector<GameObject*>& doomed = _flushDoomed;
    std::vector<GameObject*>& stack = _flushStack;
    doomed.clear();
    stack.clear();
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
        const size_t before = doomed.size();
        for (size_t i = 0; i < _objects.size(); ++i) {
            GameObject* root = _objects[i].get();
            if (!root->_destroyPending || root->_destroyWalked) continue;
            const Transform* parent = root->transform().Parent();
            if (parent && parent->gameObject()._destroyPending && !parent->gameObject()._destroyWalked) continue;
            stack.assign(1, root);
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
        for (size_t i = before; i < doomed.size(); ++i) {
            found = true;
            for (auto& c : doomed[i]->_components) {
                if (c->_enableSignalled && !c->_destroyHooksRun) SignalDisable(*c);
            }
            for (auto& c : doomed[i]->_components) RunDestroyHooks(*c);
        }
    }
    // The scene's list first: it reads each component's flag, and the object's list below deletes
    // the components of surviving objects.
    const auto pending = [](Component* c) { return c->_destroyPending; };
    _components.erase(std::remove_if(_components.begin(), _components.end(), pending), _components.end());
    ComponentsChanged();
    for (auto* list : {&_updaters, &_fixedUpdaters, &_lateUpdaters}) {
        list->erase(std::remove_if(list->begin(), list->end(), pending), list->end());
    }
    // Remove destroyed components that live on surviving objects.
    for (Component* c : _destroyComponents) {
        GameObject& go = c->gameObject();
        if (go._destroyPending) continue;
        auto& list = go._components;
        list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    for (GameObject* go : doomed) {
        Transform& t = go->transform();
        if (t._parent && !t._parent->gameObject()._destroyPending) t.DetachFromParent();
    }
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(), [](GameObject* g) { return g->_destroyPending; }),
                 _roots.end());
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(),
                                  [](const std::unique_ptr<GameObject>& g) { return g->_destroyPending; }),
                   _objects.end());
    doomed.clear();  // gone now: no pointer into them is kept
    _destroyComponents.clear();
    _hasDestroys = false;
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
    _reloadRequested = false;
    for (auto& s : _systems) s->BeforeUnload();
    for (GameObject* root : std::vector<GameObject*>(_roots)) {
        if (!root->_dontDestroyOnLoad) Destroy(*root);
    }
    FlushDestroys();
    // Calls owned by components that are gone would be skipped anyway; drop them now.
    _scheduler.DropCallsOfGoneOwners();
    std::erase_if(_pendingStart, [](ObjectId id) { return !Object::Resolve(id); });
    Load();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] frame

void Scene::RunPendingStarts() {
    while (!_pendingStart.empty()) {
        _startScratch.swap(_pendingStart);
        for (ObjectId id : _startScratch) {
            auto* c = static_cast<Component*>(Object::Resolve(id));
            if (!c || c->_started || !c->_enableSignalled || c->_destroyPending) continue;
            c->_started = true;
            c->Start();
        }
        _startScratch.clear();
    }
}

void Scene::CallHook(std::vector<Component*>& list, unsigned hook, void (Component::*call)()) {
    // Components added by a hook join on the next frame; the list may grow meanwhile, so index it.
    bool lacking = false;
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!(c->_started && c->_enableSignalled && !c->_destroyPending)) continue;
        (c->*call)();
        lacking |= (c->_hooks & hook) == 0;
    }
    if (lacking) {
        list.erase(std::remove_if(list.begin(), list.end(), [hook](Component* c) { return (c->_hooks & hook) == 0; }),
                   list.end());
    }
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
        CallHook(_fixedUpdaters, Component::HOOK_FIXED_UPDATE, &Component::FixedUpdate);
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
    CallHook(_updaters, Component::HOOK_UPDATE, &Component::Update);
    _scheduler.RunDue();
    for (auto& s : _systems) s->AfterUpdate(_time.deltaTime);
    CallHook(_lateUpdaters, Component::HOOK_LATE_UPDATE, &Component::LateUpdate);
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
        if (c->_enableSignalled && !c->_destroyPending) c->OnApplicationPause(paused);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] time and scheduling

void Scene::SetTimeScale(float scale) {
    if (!(scale >= 0.0f) || !std::isfinite(scale)) {
        log::Error("time scale {} refused: it must be a finite number, 0 or more; it stays {}", scale, _time.timeScale);
        return;
    }
    _time.timeScale = scale;
}

Scheduler::OwnerKey Scene::ScheduleKey(const Component& owner) {
    const ObjectId id = owner.Id();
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
    return c && !c->_destroyPending;
}

ScheduleOwnerState Scene::ScheduleOwner(Scheduler::OwnerKey key) {
    const Component* c = ResolveOwner(key);
    if (!c) return {};
    const GameObject& go = c->gameObject();
    return {.alive = !c->_destroyPending, .active = go.ActiveInHierarchy(), .deactivations = go.DeactivationEpoch()};
}

std::string_view Scene::ScheduleOwnerName(Scheduler::OwnerKey key) {
    const Component* c = ResolveOwner(key);
    return c ? std::string_view(c->gameObject().Name()) : std::string_view();
}

}  // namespace engine
