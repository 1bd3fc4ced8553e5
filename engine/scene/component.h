#pragma once
// Base of every behaviour placed on a scene object. The scene calls the hooks; see scene.h for the
// order. A component may be switched off on its own (SetEnabled) or with its object (SetActive).
#include <cstdint>
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/scene/object.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
class Collider;
struct Time;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *_gameObject; }
    Transform& transform() const;
    Scene& scene() const;
    const Time& time() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Named delayed calls. A call with delay 0 runs on a following frame, never in the frame that
    // scheduled it. They keep running while the component is disabled and stop when it is destroyed.
    // A repeating call runs as often as its period fits into each frame's game time; a period that
    // is not above zero is refused with an error in the log (see engine/time/scheduler.h).
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string_view name, float first, float every, std::function<void()> fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke();
    bool IsInvoking(std::string_view name) const;

    // Waits `seconds` of scaled game time, then calls `fn` once, unless this component's object was
    // destroyed or deactivated in the meantime.
    void StartRoutine(float seconds, std::function<void()> fn);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // A component is in the scene's list of a per-frame hook only while its type has the hook (see
    // HooksOf) and it is enabled on an active object, so a scene of thousands of components walks
    // only the few hundred that do something each frame. The defaults note a type that HooksOf
    // could not see through, and the scene drops it from the list after the first call.
    virtual void Update() { _hooks &= ~HOOK_UPDATE; }
    virtual void FixedUpdate() { _hooks &= ~HOOK_FIXED_UPDATE; }
    virtual void LateUpdate() { _hooks &= ~HOOK_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

public:
    // Called by the physics layer; public so that it can reach them without friendship.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class Scene;
    friend class GameObject;

    static constexpr unsigned HOOK_UPDATE = 1u;
    static constexpr unsigned HOOK_FIXED_UPDATE = 2u;
    static constexpr unsigned HOOK_LATE_UPDATE = 4u;

    // The per-frame hooks T declares or inherits from a class between it and Component. A hook
    // reached through T names Component's own unless T's line overrides it; an override this
    // class may not name (declared protected or private down there) counts as one too.
    template <class T>
    static constexpr unsigned HooksOf() {
        unsigned hooks = 0;
        using Hook = void (Component::*)();
        if constexpr (!requires { &T::Update; }) hooks |= HOOK_UPDATE;
        else if constexpr (!std::is_same_v<decltype(&T::Update), Hook>) hooks |= HOOK_UPDATE;
        if constexpr (!requires { &T::FixedUpdate; }) hooks |= HOOK_FIXED_UPDATE;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Hook>) hooks |= HOOK_FIXED_UPDATE;
        if constexpr (!requires { &T::LateUpdate; }) hooks |= HOOK_LATE_UPDATE;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Hook>) hooks |= HOOK_LATE_UPDATE;
        return hooks;
    }
    // One address per component type: the key of the scene's searches by type.
    template <class T>
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awakened = false;
    bool _started = false;
    bool _enableSignalled = false;  // OnEnable was called and OnDisable not yet
    bool _destroyPending = false;
    bool _destroyHooksRun = false;  // OnDisable/OnDestroy of a destroy have been called
    unsigned _hooks = HOOK_UPDATE | HOOK_FIXED_UPDATE | HOOK_LATE_UPDATE;  // per-frame hooks it may have
    unsigned _listed = 0;                 // the hook lists it is in now
    const void* _type = nullptr;          // TypeKey of its own class
    uint64_t _order = 0;                  // creation order in its scene
    size_t _slot = 0;                     // its place in the scene's list of components
};

}  // namespace engine
