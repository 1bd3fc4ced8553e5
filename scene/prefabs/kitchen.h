#pragma once
// Models of the make-pizza kitchen, built at the scale the mini-game's numbers are written in: a
// dough of scale 8 is 8 m across, the pin rolls 0.4 m above the floor and the peel carries the
// pizza 19.5 m across to the oven. Each model is only what is seen; the kitchen's build gives
// them their colliders and behaviours.
#include "engine/scene/scene.h"

namespace scene::models {

// Floor, worktop and the board the dough is rolled on, the oven, the walls around.
engine::GameObject& KitchenRoom(engine::Scene& scene, engine::Transform& parent);
// The oven's dome, mouth and chimney over the room's oven base, apart so that they can turn
// see-through while a pizza bakes inside.
engine::GameObject& OvenCover(engine::Scene& scene, engine::Transform& parent);
// A pin lying along x, `length` long, centred on its object.
engine::GameObject& RollingPin(engine::Scene& scene, engine::Transform& parent, float length);
// A dough of diameter 1 and `thickness` at scale 1, standing on its object's origin.
engine::GameObject& RawDough(engine::Scene& scene, engine::Transform& parent, float thickness);
engine::GameObject& BakedDough(engine::Scene& scene, engine::Transform& parent, float thickness);
// A peel whose blade (`bladeDiameter` across) is centred `bladeOffset` in front of its origin.
engine::GameObject& Peel(engine::Scene& scene, engine::Transform& parent, float bladeDiameter, float bladeOffset);
// A dish holding one piece of the topping, `diameter` across.
engine::GameObject& ToppingDish(engine::Scene& scene, engine::Transform& parent, int toppingIndex, float diameter);

}  // namespace scene::models
