#pragma once
// Marks a volume no agent walks through (a building, a machine, a wall). Floor inside the box's
// footprint, and within the agent radius of it, leaves the mesh, from maxClimb below the box's
// bottom up to its top; floor far enough below a raised box keeps its clearance rule. The top of
// an obstacle is never walkable, even when it is also inside a surface marker.
//
//   auto& mill = scene.CreateGameObject("Mill");          // with a BoxCollider of its walls
//   mill.AddComponent<engine::NavMeshObstacle>().useBoxCollider = true;
#include "engine/nav/nav_mesh_shape.h"

namespace engine {

class NavMeshObstacle final : public NavMeshShape {
public:
    bool IsObstacle() const override { return true; }
};

}  // namespace engine
