#pragma once
// A reference to a component known only by an interface it implements. The folders below the
// controller reach it this way (and the controller the player's movement), so that none of them
// includes what sits above it. Like engine::Ref it turns null once the component is destroyed.
#include <type_traits>

#include "core/scene_names.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace GameObjects {

template <class Interface>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    // From a component class that implements the interface.
    template <class C>
    InterfaceRef(C* component) : _component(component), _interface(component) {
        static_assert(std::is_base_of_v<engine::Component, C> && std::is_base_of_v<Interface, C>);
    }
    template <class C>
    InterfaceRef(const engine::Ref<C>& component) : InterfaceRef(component.Get()) {}

    // The first component on `object` that implements the interface; null when none does.
    static InterfaceRef On(const engine::GameObject* object) {
        InterfaceRef ref;
        if (Interface* found = object ? object->GetComponent<Interface>() : nullptr) {
            ref._component = dynamic_cast<engine::Component*>(found);
            ref._interface = found;
        }
        return ref;
    }
    // The scene's controller (the object tagged as the controller) by the interface; null when the
    // scene has none. Behaviours look it up once, when they start.
    static InterfaceRef OnController(const engine::Scene& scene) {
        return On(scene.FindWithTag(Tags::GAME_CONTROLLER));
    }

    Interface* Get() const { return _component ? _interface : nullptr; }
    Interface* operator->() const { return Get(); }
    Interface& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    engine::Ref<engine::Component> _component;
    Interface* _interface = nullptr;
};

}  // namespace GameObjects
