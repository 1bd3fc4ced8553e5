#pragma once
// A place the player goes to, as a tool sees it: what it is for, which facility or garden it
// belongs to, and how big it is. The state document lists every one, so a program can play the
// game by pointer input alone.
#include <string_view>

#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace GameObjects {

enum class AreaRole {
    MillReceive,
    MillPickup,
    FactoryReceive,
    FactoryPickup,
    ShopCounter,
    Contribution,
    WheatGarden,
    ToppingGarden,
};

// What a contribution area upgrades.
enum class ContributionTarget { None, Mill, PizzasFactory, FactoryShop };

// The names the state document uses. @warning throws std::out_of_range naming the argument for a
// value outside the enumeration.
std::string_view NameOf(AreaRole role);
std::string_view NameOf(ContributionTarget target);

class InteractionArea : public engine::Component {
public:
    AreaRole role = AreaRole::MillReceive;
    int index = 0;  // the factory or the garden; 0 where there is one
    ContributionTarget target = ContributionTarget::None;
    engine::Vector2 size{};  // on the ground: x and z
};

}  // namespace GameObjects
