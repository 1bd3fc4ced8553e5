#pragma once
// Models of what stands still on the field and in the kitchen: buildings, gardens, area pads, the
// floor, the fence, the minecart's track and trees. Built from coloured primitive parts; each
// function builds under `parent` and returns the model's root object, facing +z. Buildings carry
// solid colliders that stop the player.
#include <vector>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace engine {
class Animator;
}

namespace scene::models {

// The parts of a production facility that its behaviour drives.
struct FacilityModel {
    engine::GameObject* built = nullptr;       // the building, shown while built (its solid goes with it)
    engine::GameObject* shadow = nullptr;      // the outline on the ground while not built
    std::vector<engine::GameObject*> byGrade;  // a sign per grade, under `built`
    engine::Animator* animator = nullptr;      // moves `arm` while the machine works
    engine::GameObject* arm = nullptr;
    engine::GameObject* follower = nullptr;  // the mill's roller, a factory's oven pad: it follows the arm
};

// The mill: "IsCook" swings the arm over the hopper along z.
FacilityModel Mill(engine::Scene& scene, engine::Transform& parent);
// A pizza factory: "IsTopping" bobs the ladle over the work table, "IsBake" swings the arm along x.
FacilityModel PizzaFactory(engine::Scene& scene, engine::Transform& parent, engine::Color roof);
// A small marker of a place a model passes through in a facility's motion; hidden in play.
engine::GameObject& Waypoint(engine::Scene& scene, engine::Transform& parent, engine::Vector3 position);
// A facility's indicator over its distribution area: a coloured token on a post.
engine::GameObject& Indicator(engine::Scene& scene, engine::Transform& parent, engine::Vector3 position,
                              engine::Color color);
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
engine::GameObject& Kitchen(engine::Scene& scene, engine::Transform& parent);
engine::GameObject& Tree(engine::Scene& scene, engine::Transform& parent, float height);

}  // namespace scene::models
