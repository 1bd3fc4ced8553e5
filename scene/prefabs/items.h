#pragma once
// Item templates: what a player carries and a facility lays out. Each item is tagged with its kind
// (Tags::WHEAT_PACKAGE, FLOUR, TOPPING, PIZZA), carries a trigger sphere and a FactoryDistribution,
// and its kind's component: WheatPackage (with its wheat and dough looks), Pizza on the flour dough,
// Topping, PizzaComplete.
#include "engine/math/vector.h"
#include "engine/scene/prefab.h"

namespace scene::models {

engine::Prefab WheatPackagePrefab();
engine::Prefab FlourPrefab();
engine::Prefab CarryToppingPrefab(int toppingIndex);
engine::Prefab PizzaPrefab();
// A piece laid on the pizza in the kitchen; untagged, no collider.
engine::Prefab ToppingPiecePrefab(int toppingIndex);
// @warning an index outside the topping table yields white.
engine::Color ToppingColor(int toppingIndex);

}  // namespace scene::models
