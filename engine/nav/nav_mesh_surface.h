#pragma once
// Marks walkable floor: the upward faces of the box that are no steeper than the build's slope
// limit become ground an agent can walk on. One marker per floor piece (a slab, a ramp); pieces
// that touch or overlap join into one walkable area.
//
//   auto& floor = scene.CreateGameObject("Floor");
//   floor.transform().SetPosition({0, -0.5f, 0});
//   floor.AddComponent<engine::NavMeshSurface>().size = {40, 1, 40};
#include "engine/nav/nav_mesh_shape.h"

namespace engine {

class NavMeshSurface final : public NavMeshShape {
public:
    bool IsObstacle() const override { return false; }
};

}  // namespace engine
