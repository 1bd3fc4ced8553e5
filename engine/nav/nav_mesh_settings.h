#pragma once
// How the navigation mesh is built and how many agents it carries. A record built with {} suits
// a human-sized walker on a floor of a few tens of metres.
#include "engine/math/vector.h"

namespace engine {

struct NavMeshBuildSettings {
    // The walker the mesh is carved for: the mesh keeps agentRadius away from every obstacle and
    // edge, passes under nothing lower than agentHeight and steps up at most maxClimb.
    float agentRadius = 0.4f;
    float agentHeight = 1.8f;
    float maxClimb = 0.3f;
    float maxSlopeDegrees = 45.0f;
    // Voxel size of the build. Smaller cells follow obstacles more closely and cost more to build.
    // Recast rounds a surface up to the next cell: the mesh, and so an agent's feet, lie up to
    // cellHeight above the marked floor's top.
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    // A floor wider than this many cells on a side is refused rather than allocated.
    int maxGridCells = 2048;
    // Agents the crowd can hold at once; the crowd is allocated once, at the build.
    int maxAgents = 16;
    // Largest radius an agent may have; a larger one is clamped to it.
    float maxAgentRadius = 1.0f;
    // How far from the mesh (half size of the search box) a destination or a placement may lie.
    Vector3 searchExtents{2.0f, 4.0f, 2.0f};
};

}  // namespace engine
