#include "scene/build/navigation.h"

#include <fmt/format.h>

#include <vector>

#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/scene.h"
#include "game_objects/facilities/pizzas_factory.h"
#include "game_objects/game/game.h"
#include "scene/build/place.h"
#include "scene/layout.h"

namespace scene::build {

using engine::GameObject;
using engine::Transform;
namespace lay = scene::layout;

namespace {

// An obstacle marker for every solid box under `root`, in world space, whether `root` is shown now
// or not: a facility that is not built yet hides its solid, but will stand there once bought.
void MarkSolids(engine::Scene& scene, GameObject* root, Transform& obstacles) {
    if (!root) return;
    std::vector<engine::BoxCollider*> boxes;
    root->GetComponentsInChildren<engine::BoxCollider>(boxes, true);
    for (engine::BoxCollider* box : boxes) {
        if (box->isTrigger) continue;
        const Transform& solid = box->transform();
        GameObject& marker = scene.CreateGameObject(fmt::format("Obstacle {}", box->gameObject().Name()), &obstacles);
        marker.transform().SetPosition(solid.Position());
        marker.transform().SetRotation(solid.Rotation());
        marker.transform().SetLocalScale(solid.LossyScale());
        auto& obstacle = marker.AddComponent<engine::NavMeshObstacle>();
        obstacle.center = box->center;
        obstacle.size = box->size;
    }
}

}  // namespace

NavigationRoots BuildNavigation(engine::Scene& scene, Game& game, Transform& world) {
    GameObject& geometries = Place(scene, "Nav Mesh Geometries", world, {});
    // The walkable field: the floor's top inside the fence, whichever stage floor shows.
    GameObject& field = Place(scene, "Field Surface", geometries.transform(), {0.0f, -0.05f, 0.0f});
    field.AddComponent<engine::NavMeshSurface>().size = {2.0f * lay::FIELD_HALF_WIDTH, 0.1f,
                                                         2.0f * lay::FIELD_HALF_DEPTH};

    GameObject& obstacles = Place(scene, "Nav Mesh Obstacles", world, {});
    MarkSolids(scene, game.Mill(), obstacles.transform());
    for (const auto& factory : game.PizzasFactories()) {
        MarkSolids(scene, factory ? &factory->gameObject() : nullptr, obstacles.transform());
    }
    MarkSolids(scene, game.FactoryShop(), obstacles.transform());
    MarkSolids(scene, game.PizzasShop(), obstacles.transform());
    if (Transform* fence = world.Find("Fence")) MarkSolids(scene, &fence->gameObject(), obstacles.transform());
    return {&geometries, &obstacles};
}

}  // namespace scene::build
