#pragma once
// Where the stage's places are, for the behaviours below the controller: the active garden, the
// facilities and the helpers' controllers, and the stage's topping kinds. Any of the objects may be
// null in a scene that lacks it.
#include <vector>

#include "core/item_type.h"
#include "engine/scene/prefab.h"

namespace engine {
class GameObject;
}

namespace GameObjects {

class BaseFactory;

class StageMap {
public:
    // The wheat garden the stage plays in (the tractor's and the minecart's).
    virtual engine::GameObject* ActiveGarden() const = 0;
    virtual engine::GameObject* FactoryShop() const = 0;
    virtual engine::GameObject* PizzasShop() const = 0;
    virtual engine::GameObject* Mill() const = 0;
    virtual engine::GameObject* MinecartController() const = 0;
    virtual engine::GameObject* WorkerController() const = 0;
    virtual engine::GameObject* SalesGoalBalloon() const = 0;
    // The facility behaviour on the mill and on pizza factory `index` (by position); null when the
    // scene lacks it.
    virtual BaseFactory* MillFactory() const = 0;
    virtual BaseFactory* PizzasFactoryAt(int index) const = 0;
    virtual int PizzasFactoryCount() const = 0;
    // The kind of pizza factory `index` makes; 0 when there is no such factory.
    virtual int PizzaIndexOfFactory(int index) const = 0;
    virtual const engine::Prefab& TractorPrefab() const = 0;
    // The stage's topping kinds, by slot.
    virtual const std::vector<ItemType>& ToppingTypeList() const = 0;

protected:
    ~StageMap() = default;
};

}  // namespace GameObjects
