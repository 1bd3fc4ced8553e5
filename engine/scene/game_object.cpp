/*
 * Hands changes of activity and new components on to the scene, which runs the hooks that follow
 * from them.
 */
#include "engine/scene/game_object.h"

#include "engine/scene/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : _scene(&scene), _transform(*this), _name(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    _scene->OnActiveSelfChanged(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    // Set before OnComponentAdded, because Awake may run inside it and reaches the scene through
    // this pointer.
    component->_gameObject = this;
    Component& c = *component;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(c);
}

}  // namespace engine
