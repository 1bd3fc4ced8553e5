#pragma once
// Models of what stands still on the field and in the kitchen: buildings, gardens, area pads, the
// floor, the fence, the minecart's track and trees. Built from coloured primitive parts; each
// function builds under `parent` and returns the model's root object, facing +z. Buildings carry
// solid colliders that stop the player.
#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace scene::models {

engine::GameObject& Mill(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& PizzaFactory(engine::Scene& scene, engine::Transform& parent, engine::Color roof);
engine::GameObject& FactoryShop(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& PizzaShop(engine::Scene& scene, engine::Transform& parent);
// A square bed of `stalksPerSide` x `stalksPerSide` stalks, each a "Stalk" group.
engine::GameObject& WheatGarden(engine::Scene& scene, engine::Transform& parent, float size, int stalksPerSide);
// Nine plants, each growing the stage's topping of `slot` (0..2).
engine::GameObject& ToppingGarden(engine::Scene& scene, engine::Transform& parent, float size, int slot);
// A flat pad marking an area where the player stands; `size` is its footprint in x and z.
engine::GameObject& AreaPad(engine::Scene& scene, engine::Transform& parent, engine::Vector3 size, engine::Color color);
engine::GameObject& Floor(engine::Scene& scene, engine::Transform& parent, engine::Color grass);
// The fence around the field, with solid walls just inside it.
engine::GameObject& Fence(engine::Scene& scene, engine::Transform& parent, float halfWidth, float halfDepth);
engine::GameObject& MinecartTrack(engine::Scene& scene, engine::Transform& parent, engine::Vector3 min,
                                  engine::Vector3 max);
engine::GameObject& Tree(engine::Scene& scene, engine::Transform& parent, float height);

}  // namespace scene::models
