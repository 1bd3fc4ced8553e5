#pragma once
// A pizza factory turns flour and its three topping slots into pizzas of one kind. The game
// controller configures which factory makes which kind before any factory starts.
#include <vector>

#include "core/item_type.h"
#include "engine/scene/component.h"

namespace GameObjects {

class PizzasFactory : public engine::Component {
public:
    int FactoryIndex = 0;
    int PizzaIndex = 0;
    std::vector<ItemType> ToppingTypeList;  // the topping slot kinds this factory asks for
};

}  // namespace GameObjects
