#pragma once
// The field's navigation markers: one walkable surface inside the fence, and an obstacle for every
// solid that stops the player on the field (buildings, the fence's walls). The obstacle markers
// stand on their own always-active objects, so a facility built later is already cut out of the
// mesh, which is built once per load.
namespace engine {
class GameObject;
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

struct NavigationRoots {
    engine::GameObject* geometries = nullptr;
    engine::GameObject* obstacles = nullptr;
};

// @warning call it after the field, the facilities and the shop are built: it copies their solids.
NavigationRoots BuildNavigation(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
