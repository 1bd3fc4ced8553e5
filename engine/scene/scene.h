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
    // The first active T in creation order. Searches by type are remembered until a component is
    // added or destroyed, so asking every frame costs a scan of the few Ts, not of every component.
    template <class T>
    T* FindObjectOfType() const {
        for (Component* c : ComponentsOfType(TypeKey<T>(), &IsA<T>)) {
            if (!c->_destroyPending && c->gameObject().ActiveInHierarchy()) return dynamic_cast<T*>(c);
        }
        return nullptr;
    }
    // Every live T in creation order; inactive ones too when asked.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (Component* c : ComponentsOfType(TypeKey<T>(), &IsA<T>)) {
            if (!c->_destroyPending && (includeInactive || c->gameObject().ActiveInHierarchy()))
                found.push_back(dynamic_cast<T*>(c));
        }
        return found;
    }
    const std::vector<GameObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    size_t ComponentCount() const { return _components.size(); }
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
    // Calls one per-frame hook on the started, enabled components of `list`.
    static void CallHook(std::vector<Component*>& list, unsigned hook, void (Component::*call)());
    void DoReload();
    void UpdateHierarchyActivity(GameObject& object);
    void MarkDestroyed(GameObject& object);
    void MarkSubtreeDestroyed(GameObject& object);
    void RunDestroyHooks(Component& c);
    bool CanAwaken() const { return _loaded && _constructionDepth == 0; }
    // One address per searched type: the key of its remembered search.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    template <class T>
    static bool IsA(const Component* c) {
        return dynamic_cast<const T*>(c) != nullptr;
    }
    using TypeTest = bool (*)(const Component*);
    // The live components passing `test`, from the search remembered under `key` while the set of
    // components is unchanged. The list stays valid until the next component is added or destroyed.
    const std::vector<Component*>& ComponentsOfType(const void* key, TypeTest test) const;
    // Every addition, destroy request and removal of a component: remembered searches older than
    // this are stale, and may hold components that are gone.
    void ComponentsChanged() { ++_componentsVersion; }

    Time _time;
    double _fixedAccumulator = 0.0;
    Scheduler _scheduler{_time, {&Scene::ScheduleOwnerAlive, &Scene::ScheduleOwner, &Scene::ScheduleOwnerName}};
    Random _random;
    std::vector<std::unique_ptr<GameObject>> _objects;  // creation order
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // creation order
    struct TypeSearch {
        uint64_t version = 0;
        std::vector<Component*> found;
    };
    uint64_t _componentsVersion = 1;
    mutable std::unordered_map<const void*, TypeSearch> _typeSearches;
    // The components that may have each per-frame hook, in creation order; a component whose hook
    // turns out to be the default leaves its list after its first call.
    struct ActivityScratch {
        std::vector<GameObject*> changed;
        std::vector<GameObject*> stack;
        std::vector<ObjectId> components;
    };
    std::vector<std::unique_ptr<ActivityScratch>> _activityScratch;  // by depth of nested activity changes
    size_t _activityDepth = 0;
    std::vector<GameObject*> _flushDoomed;
    std::vector<GameObject*> _flushStack;
    std::vector<Component*> _updaters;
    std::vector<Component*> _fixedUpdaters;
    std::vector<Component*> _lateUpdaters;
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
