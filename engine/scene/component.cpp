/*
 * Forwards a component's requests to its object and its scene. Delayed calls and routines go to
 * the scene's scheduler under Scene::ScheduleKey, which is made from the component's handle rather
 * than its address. GameObject::Attach sets _gameObject after construction, so a constructor must
 * not call any of these methods.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const Time& Component::time() const { return _gameObject->scene().GetTime(); }

// Leaves the flag to Scene::SetComponentEnabled, which writes it before calling a hook, so
// OnEnable and OnDisable already read the new value.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    scene().SetComponentEnabled(*this, enabled);
}

// False from the moment of Destroy, although the component exists until the end-of-frame flush.
bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy() && !_destroyPending; }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    scene()._scheduler.Invoke(Scene::ScheduleKey(*this), name, delay, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float first, float every, std::function<void()> fn) {
    scene()._scheduler.InvokeRepeating(Scene::ScheduleKey(*this), name, first, every, std::move(fn));
}

void Component::CancelInvoke(std::string_view name) { scene()._scheduler.CancelInvoke(Scene::ScheduleKey(*this), name); }
void Component::CancelInvoke() { scene()._scheduler.CancelAllInvokes(Scene::ScheduleKey(*this)); }
bool Component::IsInvoking(std::string_view name) const {
    return scene()._scheduler.IsInvoking(Scene::ScheduleKey(*this), name);
}

void Component::StartRoutine(float seconds, std::function<void()> fn) {
    scene()._scheduler.StartRoutine(Scene::ScheduleKey(*this), seconds, std::move(fn));
}

void Component::StopAllRoutines() { scene()._scheduler.StopAllRoutines(Scene::ScheduleKey(*this)); }

}  // namespace engine
