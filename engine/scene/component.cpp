#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }
Scene& Component::scene() const { return _gameObject->scene(); }
const Time& Component::time() const { return _gameObject->scene().GetTime(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    scene().SetComponentEnabled(*this, enabled);
}

bool Component::IsActiveAndEnabled() const { return _enabled && _gameObject->ActiveInHierarchy() && !_destroyPending; }

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    scene().Schedule(*this, name, delay, -1.0f, std::move(fn), false);
}

void Component::InvokeRepeating(std::string_view name, float first, float every, std::function<void()> fn) {
    scene().Schedule(*this, name, first, every, std::move(fn), false);
}

void Component::CancelInvoke(std::string_view name) { scene().Cancel(*this, name, false, false); }
void Component::CancelInvoke() { scene().Cancel(*this, {}, true, false); }
bool Component::IsInvoking(std::string_view name) const { return scene().IsScheduled(*this, name); }

void Component::StartRoutine(float seconds, std::function<void()> fn) {
    scene().Schedule(*this, {}, seconds, -1.0f, std::move(fn), true);
}

void Component::StopAllRoutines() { scene().Cancel(*this, {}, true, true); }

}  // namespace engine
