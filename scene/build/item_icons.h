#pragma once
// The pictures of the HUD: each item kind and each upgrade drawn from rounded panels, so that a
// kind reads at a glance in the item list, the balloons and the shop's goal. A pizza is drawn from
// its recipe, the stage row of its kind: the kitchen's topping colours as pieces on a crust, as many
// as the recipe asks (up to what fits), so two kinds with the same toppings still differ by how
// full they are.
#include <string>

#include "core/item_type.h"
#include "scene/layout.h"

namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace scene::build {

// An item's icon, `place.size` square, named `name` under `parent`. Wheat and flour are a swatch in
// a rim; a topping is one of its kitchen pieces on a pale disc; a pizza its recipe on a crust
// (read from the loaded master data; a kind without a row is a plain pizza).
engine::GameObject& ItemIcon(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                             const layout::UiPlace& place, ItemType kind);

// What an upgrade of the factory shop brings, as a small picture: a mill, a factory, a tractor, a
// minecart, a worker, a scooter or a bike. A raised maximum grade is its facility with a star.
engine::GameObject& TargetIcon(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                               const layout::UiPlace& place, GradeUpTarget target);

// What a floor pad does for the baker standing on it.
enum class PadAction { HandIn, PickUp, Pay, Sell };

// A pad's sign, drawn to lie on the pad: an arrow into a tray (hand in), out of a tray (pick up),
// a coin (pay toward an upgrade), a pizza for a coin (sell).
engine::GameObject& PadIcon(engine::Scene& scene, engine::Transform& parent, const std::string& name,
                            const layout::UiPlace& place, PadAction action);

}  // namespace scene::build
