#pragma once
// The scene's navigation over Recast, Detour and DetourCrowd: add it with
// scene.AddSystem<NavMeshSystem>() before Load, after the PhysicsWorld.
//
// How a scene marks its navigation: a NavMeshSurface on every floor piece an agent may walk on
// and a NavMeshObstacle on every volume it must go round (see their headers); the agents are
// NavMeshAgent components. The marker objects may be kept invisible; only the markers count,
// not renderers or colliders (unless a marker takes its box from its BoxCollider).
//
// The mesh is built at the first fixed step after the scene has loaded (so its cost falls into
// start-up, not into the moment a hidden agent first shows), or at an earlier first use:
// SetDestination, Warp or SamplePosition. At the first fixed step every object of the load is
// awake and every Start has run, so every marker is counted, less those that Start switched off. It is built
// once per load; Build rebuilds it on request (after markers were added, moved or switched off).
// A reload drops it with the old scene, and the new scene builds its own. A scene with no marker
// and no agent builds nothing and logs nothing.
//
// Each fixed step the crowd advances by the fixed step, with no threads and no clock, so a
// headless run repeats exactly. Everything the step touches is allocated at the build: stepping
// allocates nothing.
//
// Failure: an empty or bad mesh (no floor marked, nothing left walkable, a floor too large, bad
// settings) logs one error naming the reason, State() is Failed, Error() keeps the reason, and
// agents stand still: SetDestination and Warp answer false. Nothing throws.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/nav/nav_box.h"
#include "engine/nav/nav_mesh_builder.h"
#include "engine/nav/nav_mesh_settings.h"
#include "engine/scene/scene.h"

class dtNavMeshQuery;
class dtCrowd;

namespace engine {

class NavMeshAgent;
class NavMeshShape;

class NavMeshSystem final : public SceneSystem {
public:
    enum class MeshState { NotBuilt, Ready, Failed };

    explicit NavMeshSystem(NavMeshBuildSettings settings = {});
    ~NavMeshSystem() override;
    NavMeshSystem(const NavMeshSystem&) = delete;
    NavMeshSystem& operator=(const NavMeshSystem&) = delete;

    const NavMeshBuildSettings& Settings() const { return _settings; }
    MeshState State() const { return _state; }
    const std::string& Error() const { return _error; }
    int PolygonCount() const { return _polygonCount; }

    // Builds the mesh now from the markers that are active and enabled. Agents on the old mesh
    // rejoin at their positions and keep their destinations. False (and the error logged) when
    // no usable mesh results.
    bool Build();
    // Builds the mesh unless it is built already (or failed); true when it is usable.
    bool EnsureBuilt();

    // The mesh point nearest `point` within the settings' search box, or nothing.
    std::optional<Vector3> SamplePosition(Vector3 point);

    // The walkable way from `from` to `to`, as the corners of its polyline: the mesh points
    // nearest the two ends first and last. Writes at most corners.size() of them and returns how
    // many it wrote; a way with more corners is cut short there (its last corner written is then
    // not `to`). A `to` in a part of the mesh that `from` cannot reach gives the way to the point
    // nearest it that can be reached. 0 when there is no usable mesh or an end is not near it.
    // Allocates nothing: a caller may ask every frame, though a search costs some microseconds.
    size_t FindPath(Vector3 from, Vector3 to, std::span<Vector3> corners);

    size_t AgentCount() const { return _agents.size(); }

    void FixedStep(float dt) override;
    void BeforeUnload() override;

    // --- used by the markers and agents ---
    static void WarnMissing();
    void Register(NavMeshShape& shape);
    void Unregister(NavMeshShape& shape);
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    void ResetPath(NavMeshAgent& agent);

private:
    struct QueryFree {
        void operator()(dtNavMeshQuery* q) const;
    };
    struct CrowdFree {
        void operator()(dtCrowd* c) const;
    };
    struct Corners;

    void Release();
    bool Join(NavMeshAgent& agent, Vector3 position);
    void Leave(NavMeshAgent& agent);
    bool RequestPath(NavMeshAgent& agent);
    void PushParams(NavMeshAgent& agent);
    void Hold(NavMeshAgent& agent, bool hold);
    void Steer(NavMeshAgent& agent);
    void ReadBack(NavMeshAgent& agent, float dt);
    float PathLength(int crowdIndex);

    NavMeshBuildSettings _settings;
    MeshState _state = MeshState::NotBuilt;
    std::string _error;
    int _polygonCount = 0;

    // The crowd and the query point into the mesh: declared after it, so they go first.
    NavMeshPtr _mesh;
    std::unique_ptr<dtNavMeshQuery, QueryFree> _query;
    std::unique_ptr<dtCrowd, CrowdFree> _crowd;

    // Registered in OnEnable order and left in OnDisable, before their owners can go away.
    std::vector<NavMeshShape*> _shapes;
    std::vector<NavMeshAgent*> _agents;
    // Corner buffers for measuring the remaining path, sized once.
    std::unique_ptr<Corners> _corners;
};

}  // namespace engine
