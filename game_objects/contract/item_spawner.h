#pragma once
// What makes the item models and the two effects: the controller, so that the look of an item is
// decided in one place. `parent` may be null (the scene root). Without a collider the item cannot be
// picked up: carried, stacked and source items are made so; items laid out for pickup with it.
#include "engine/math/vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace GameObjects {

class ItemSpawner {
public:
    virtual engine::GameObject& InstantiateWheatPackage(engine::Transform* parent, bool withCollider) = 0;
    // A dough dressed, hidden, with the decorated toppings of every pizza kind of the stage.
    virtual engine::GameObject& InstantiateFlour(engine::Transform* parent, bool withCollider) = 0;
    // @warning throws std::out_of_range naming `toppingIndex` when the scene has no template for it.
    virtual engine::GameObject& InstantiateTopping(int toppingIndex, engine::Transform* parent, bool withCollider) = 0;
    // A pizza of the kind, showing the look of its kind in this stage.
    virtual engine::GameObject& InstantiatePizza(int pizzaIndex, engine::Transform* parent, bool withCollider) = 0;
    virtual void PlayActivatedEffectAt(engine::Vector3 position) = 0;
    virtual void PlayGradeUpEffectAt(engine::Vector3 position) = 0;

protected:
    ~ItemSpawner() = default;
};

}  // namespace GameObjects
