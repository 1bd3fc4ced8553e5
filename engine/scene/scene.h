#pragma once
// The scene owns every GameObject and drives the frame:
//   pending Starts (so nothing gets a FixedUpdate before its Start); fixed steps (each:
//   FixedUpdate, systems' FixedStep: physics and triggers) as many as the accumulated scaled time
//   allows; pending Starts again (for objects made during the fixed steps); Update; due delay
//   routines and named calls (the scheduler); systems' AfterUpdate (tweens); LateUpdate; systems'
//   BeginDraw (blended poses), AfterLateUpdate (camera rig), Render and EndDraw; deferred
//   destroys; a requested reload.
// On load every active object's components get Awake then OnEnable in creation order, and every
// enabled component's Start runs before any Update. Objects created during play are awakened at
// once (after their builder, for prefabs) and started before their first Update.
// The component list is walked by index up to the length it had when the walk began, so objects
// created inside a callback join on the next walk, and destruction is always deferred to the end
// of the frame: nothing is removed from a list while it is being walked.
// Time is read-only outside the scene: Frame advances it, and SetTimeScale is the one control.
#include <type_traits>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/random.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/prefab.h"
#include "engine/time/scheduler.h"
#include "engine/time/time.h"

namespace engine {

// A per-scene engine service hooked into fixed phases of the frame. Systems live as long as the
// Scene object and survive reloads; BeforeUnload lets them drop what belonged to the old scene.
// Within a phase systems run in the order they were added; the host and the app add them as
// input, tweens, physics, UI, particles, camera rig, rendering.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate(float /*scaledDt*/) {}
    virtual void AfterLateUpdate(float /*unscaledDt*/) {}
    // Around the frame's drawing (camera rig and Render): a system that moves objects in fixed
    // steps may show them `fixedStepFraction` (0..1) of a step past the last step, blended from the
    // step before, so that motion reads smooth at any frame rate; EndDraw must put back exactly
    // what the steps left, as game code sees only simulated state.
    virtual void BeginDraw(float /*fixedStepFraction*/) {}
    virtual void Render() {}
    virtual void EndDraw() {}
    virtual void BeforeUnload() {}
    // `object` has just been marked to go at the end of this frame, by itself or with an ancestor;
    // it is still there. Called once per object. Must not create or destroy objects.
    virtual void BeforeDestroy(const GameObject& /*object*/) {}
};

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const Time& GetTime() const { return _time; }
    // 0 stops game time, fixed steps, tweens and delays; a negative or non-finite scale is refused
    // with an error in the log and the scale stays as it was.
    void SetTimeScale(float scale);

    // The scene's random source: seeded with Random::DEFAULT_SEED, or by the host from its options,
    // so a headless run draws the same values every time. Reloads keep drawing from the same sequence.
    Random& GetRandom() { return _random; }

    // --- objects ---
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void DontDestroyOnLoad(GameObject& object);

    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    GameObject* Find(std::string_view name) const;
    // The first active T in creation order. Each type searched for keeps its list of Ts, which the
    // scene updates as components come and go, so asking every frame costs a walk of the few Ts.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : ComponentsOfType(Component::TypeKey<T>(), &IsA<T>)) {
            if (!c->_destroyPending && c->gameObject().ActiveInHierarchy()) return dynamic_cast<T*>(c);
        }
        return nullptr;
    }
    // Every live T in creation order; inactive ones too when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : ComponentsOfType(Component::TypeKey<T>(), &IsA<T>)) {
            if (!c->_destroyPending && (includeInactive || c->gameObject().ActiveInHierarchy()))
                found.push_back(dynamic_cast<T*>(c));
        }
        return found;
    }
    const std::vector<GameObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size() - _objectGaps; }
    size_t ComponentCount() const { return _components.size() - _componentGaps; }
    // How many components each per-frame hook is called on now (enabled, on an active object).
    struct HookCounts {
        size_t fixedUpdate = 0;
        size_t update = 0;
        size_t lateUpdate = 0;
    };
    HookCounts LiveHooks() const {
        return {_fixedUpdaters.entries.size(), _updaters.entries.size(), _lateUpdaters.entries.size()};
    }
    // The components each hook is called on now, in calling order: what a benchmark copies to
    // measure the frame loop alone for a scene.
    struct HookedComponents {
        const std::vector<Component*>& fixedUpdate;
        const std::vector<Component*>& update;
        const std::vector<Component*>& lateUpdate;
    };
    HookedComponents Hooked() const { return {_fixedUpdaters.entries, _updaters.entries, _lateUpdaters.entries}; }
    // Every object ever created in this scene, reloads included: a frame that leaves it unchanged
    // spawned nothing.
    uint64_t ObjectsCreated() const { return _objectsCreated; }

    // --- construction and reload ---
    // Runs `build` with Awake/OnEnable of everything it creates held back, then awakens it all. An
    // exception from the build or from an Awake propagates; nothing more is awakened then.
    template <class Fn>
    decltype(auto) Construct(Fn&& build) {
        ++_constructionDepth;
        struct Depth {
            Scene& scene;
            ~Depth() { --scene._constructionDepth; }
        };
        if constexpr (std::is_void_v<decltype(build())>) {
            {
                Depth depth{*this};
                build();
            }
            if (CanAwaken()) AwakenPending();
        } else {
            decltype(auto) result = [&]() -> decltype(auto) {
                Depth depth{*this};
                return build();
            }();
            if (CanAwaken()) AwakenPending();
            return result;
        }
    }
    void SetBuilder(std::function<void(Scene&)> builder) { _builder = std::move(builder); }
    // Builds the scene with the builder and awakens it.
    void Load();
    // Destroys everything not kept with DontDestroyOnLoad and loads again, at the end of the frame.
    void RequestReload() { _reloadRequested = true; }
    bool ReloadRequested() const { return _reloadRequested; }
    int LoadCount() const { return _loadCount; }

    // --- frame ---
    void Frame(float unscaledDt);
    void ApplicationPause(bool paused);

    // --- systems ---
    template <class T, class... Args>
    T& AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *s;
        _systems.push_back(std::move(s));
        return ref;
    }
    const std::vector<std::unique_ptr<SceneSystem>>& Systems() const { return _systems; }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : _systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        }
        return nullptr;
    }

    // --- used by GameObject and Transform ---
    void OnComponentAdded(Component& component);
    void OnParentChanged(GameObject& object);
    void OnActiveSelfChanged(GameObject& object);
    void SetComponentEnabled(Component& component, bool enabled);
    size_t RootSiblingIndex(const GameObject& object) const;

private:
    friend class Component;  // schedules through _scheduler under its own handle

    static Scheduler::OwnerKey ScheduleKey(const Component& owner);
    static bool ScheduleOwnerAlive(Scheduler::OwnerKey key);
    static ScheduleOwnerState ScheduleOwner(Scheduler::OwnerKey key);
    static std::string_view ScheduleOwnerName(Scheduler::OwnerKey key);

    void AwakenPending();
    void Awaken(Component& c);
    void SignalEnable(Component& c);
    void SignalDisable(Component& c);
    void RunPendingStarts();
    void FlushDestroys();
    void SettleDoomed(std::vector<GameObject*>& doomed);
    void CloseGaps();

    // The components that have one per-frame hook and are enabled on an active object, in creation
    // order. A component joins or leaves while the list is walked: the walk goes on from where it
    // was, and calls a joining component this time only if it came before the walk began, as a
    // list of everything would.
    struct HookList {
        unsigned hook = 0;
        std::vector<Component*> entries;
        bool walking = false;
        size_t next = 0;             // during a walk: the next entry to call
        size_t end = 0;              // during a walk: where the walk stops
        uint64_t walkOrderLimit = 0;  // during a walk: components made from this order on wait
    };
    // Calls one per-frame hook on the started components of `list`.
    void CallHook(HookList& list, void (Component::*call)());
    static bool EarlierMade(const Component* a, const Component* b);
    static void JoinHookList(HookList& list, Component& c);
    static void LeaveHookList(HookList& list, Component& c);
    // Joins the lists of its hooks when it is enabled on an active object and not going; leaves
    // them otherwise.
    void UpdateHookLists(Component& c);
    void ComponentDoomed(Component& c);
    void DoReload();
    void UpdateHierarchyActivity(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void MarkSubtreeDestroyed(GameObject& object);
    void RunDestroyHooks(Component& c);
    bool CanAwaken() const { return _loaded && _constructionDepth == 0; }
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    using TypeTest = bool (*)(const Component*);
    // The components passing `test` in creation order, from the list kept under `key` (made by the
    // first search): those marked to go this frame are still in it until the frame ends. Valid
    // until the next component is added.
    const std::vector<Component*>& ComponentsOfType(const void* key, TypeTest test) const;
    // The kept searches that a component of c's class belongs in; what a class passes is tested
    // once, on the first of its components that meets a search.
    const std::vector<uint32_t>& SearchesOf(const Component& c) const;

    Time _time;
    double _fixedAccumulator = 0.0;
    Scheduler _scheduler{_time, {&Scene::ScheduleOwnerAlive, &Scene::ScheduleOwner, &Scene::ScheduleOwnerName}};
    Random _random;
    // Creation order. Objects and components that go leave a null behind (their slot says where),
    // and the gaps close once they are as many as the living: destroying costs the same however
    // large the scene is.
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;
    size_t _objectGaps = 0;
    size_t _componentGaps = 0;
    uint64_t _objectOrder = 0;
    uint64_t _componentOrder = 0;
    struct TypeSearch {
        TypeTest test = nullptr;
        std::vector<Component*> found;
        bool dooming = false;  // holds components marked to go this frame
    };
    struct ClassSearches {
        size_t tested = 0;  // the searches tested so far, first ones first
        std::vector<uint32_t> passed;
    };
    mutable std::deque<TypeSearch> _searches;  // a deque: a list handed out stays where it is
    mutable std::unordered_map<const void*, uint32_t> _searchOfType;        // by TypeKey<T>
    mutable std::unordered_map<const void*, ClassSearches> _searchesOfClass;  // by a component's class
    std::vector<uint32_t> _doomingSearches;
    struct ActivityScratch {
        std::vector<GameObject*> changed;
        std::vector<GameObject*> stack;
        std::vector<ObjectId> components;
    };
    std::vector<std::unique_ptr<ActivityScratch>> _activityScratch;  // by depth of nested activity changes
    size_t _activityDepth = 0;
    std::vector<GameObject*> _marked;  // every object marked to go this frame, in marking order
    std::vector<GameObject*> _flushDoomed;
    std::vector<GameObject*> _flushRoots;
    std::vector<GameObject*> _flushStack;
    HookList _updaters{Component::HOOK_UPDATE};
    HookList _fixedUpdaters{Component::HOOK_FIXED_UPDATE};
    HookList _lateUpdaters{Component::HOOK_LATE_UPDATE};
    std::vector<ObjectId> _pendingAwake;
    std::vector<ObjectId> _pendingStart;
    std::vector<ObjectId> _startScratch;
    std::vector<Component*> _destroyComponents;
    std::vector<std::unique_ptr<SceneSystem>> _systems;
    std::function<void(Scene&)> _builder;
    int _constructionDepth = 0;
    int _loadCount = 0;
    uint64_t _objectsCreated = 0;
    bool _loaded = false;
    bool _reloadRequested = false;
    bool _hasDestroys = false;
};

}  // namespace engine
