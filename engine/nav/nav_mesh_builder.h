#pragma once
// Builds a Detour navigation mesh from floor and obstacle boxes with Recast, in one tile. Pure:
// the same boxes and settings give the same mesh, byte for byte.
//
// Floors are rasterized as triangles and their upward faces become walkable; obstacles are not
// rasterized but cut out of the voxel floor as volumes before the agent radius is eroded, so the
// mesh keeps the radius away from them and their tops never become islands an agent could be
// snapped onto.
#include <memory>
#include <span>
#include <string>

#include "engine/nav/nav_box.h"
#include "engine/nav/nav_mesh_settings.h"

class dtNavMesh;

namespace engine {

struct NavMeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBuildResult {
    NavMeshPtr mesh;
    std::string error;  // why there is no mesh; empty on success
    int polygonCount = 0;
    int vertexCount = 0;
};

// @warning never throws for bad input: a bad or empty input gives no mesh and a reason.
NavMeshBuildResult BuildNavMesh(const NavMeshBuildSettings& settings, std::span<const NavBox> floors,
                                std::span<const NavBox> obstacles);

}  // namespace engine
