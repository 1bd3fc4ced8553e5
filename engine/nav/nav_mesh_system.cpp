/*
 * Runs walking agents on one Detour mesh and crowd, built on first need from the registered
 * markers. Agents and markers register themselves; Build turns the markers into a mesh, puts each
 * registered agent into the crowd and resumes its destination. Each FixedStep then hands changed
 * settings, holds and avoidance flags to the crowd, updates it once, and copies positions, path
 * state and facing back to the agents. An agent's crowd index is the link between the two sides
 * and is -1 while it is out of the crowd. Path queries share one scratch buffer and use the
 * crowd's filter 0.
 */
#include "engine/nav/nav_mesh_system.h"

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_shape.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Size of the query's search node pool. A search that runs out of nodes still succeeds, but with a
// partial path.
constexpr int QUERY_NODES = 2048;
constexpr int MAX_CORNERS = 256;
constexpr int MAX_PATH_POLYGONS = 256;
// Below this squared speed an agent counts as still and keeps its facing.
constexpr float STILL_SPEED_SQ = 1e-6f;
// Within this many agent radii of its destination an agent stops steering round others.
constexpr float AVOIDANCE_GOAL_RADII = 4.0f;

// Detour is y-up like the engine, so the components carry over without swapping axes or signs. `v`
// must point at three floats.
Vector3 FromDetour(const float* v) {
    return {v[0], v[1], v[2]};
}

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The three states between a move request and a planned corridor. Failed, valid, velocity and
// no-target states all count as settled.
bool IsPending(unsigned char targetState) {
    return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// Scratch space for path queries, allocated once with the system so that measuring paths at every
// step costs no allocation. FindPath and PathLength both overwrite it, so its contents hold only
// until the next of those calls.
struct NavMeshSystem::Corners {
    float points[MAX_CORNERS * 3] = {};
    unsigned char flags[MAX_CORNERS] = {};
    dtPolyRef refs[MAX_CORNERS] = {};
    dtPolyRef path[MAX_PATH_POLYGONS] = {};
};

// Detour objects come from Detour's own allocator and must go back through its matching free
// function, not through delete.
void NavMeshSystem::QueryFree::operator()(dtNavMeshQuery* q) const {
    dtFreeNavMeshQuery(q);
}
void NavMeshSystem::CrowdFree::operator()(dtCrowd* c) const {
    dtFreeCrowd(c);
}

NavMeshSystem::NavMeshSystem(NavMeshBuildSettings settings)
    : _settings(settings), _corners(std::make_unique<Corners>()) {}

// The scene tears its objects down before its systems and without hooks: nothing registered
// may be touched here.
NavMeshSystem::~NavMeshSystem() = default;

void NavMeshSystem::WarnMissing() {
    // Static, so the warning appears once per process rather than once per scene or per object.
    static bool warned = false;
    if (warned) return;
    warned = true;
    log::Warning(
        "A navigation marker or agent was enabled in a scene without a NavMeshSystem; navigation is off there");
}

// ---------------------------------------------------------------------------------------------
// [SECTION] building

void NavMeshSystem::Release() {
    // Indices belong to the crowd about to be freed and mean nothing in the next one. Destinations
    // are kept, so that Build can send the agents on. _state is left for the caller to set.
    for (NavMeshAgent* agent : _agents) {
        agent->_crowdIndex = -1;
        agent->_velocity = {};
    }
    // The crowd and the query hold raw pointers to the mesh, so the mesh goes last.
    _crowd.reset();
    _query.reset();
    _mesh.reset();
    _polygonCount = 0;
}

// Replaces whatever mesh there was, even when the new build fails. On failure the reason stays in
// _error and the state becomes Failed, which EnsureBuilt does not retry.
bool NavMeshSystem::Build() {
    Release();
    std::vector<NavBox> floors;
    std::vector<NavBox> obstacles;
    // Both branches name a vector, so the conditional yields a reference and push_back fills the
    // real list, not a copy.
    for (const NavMeshShape* shape : _shapes) (shape->IsObstacle() ? obstacles : floors).push_back(shape->WorldBox());

    NavMeshBuildResult built = BuildNavMesh(_settings, floors, obstacles);
    std::string failure = std::move(built.error);
    if (failure.empty()) {
        _query.reset(dtAllocNavMeshQuery());
        _crowd.reset(dtAllocCrowd());
        // The query and the crowd are set up against the mesh while `built` still owns it, and
        // _mesh is assigned only once everything has succeeded.
        if (!_query || dtStatusFailed(_query->init(built.mesh.get(), QUERY_NODES))) {
            failure = "the path query could not be set up";
        } else if (_settings.maxAgents <= 0 || !std::isfinite(_settings.maxAgentRadius) ||
                   _settings.maxAgentRadius <= 0.0f || !_crowd ||
                   !_crowd->init(_settings.maxAgents, _settings.maxAgentRadius, built.mesh.get())) {
            failure = fmt::format("the crowd of {} agents of radius up to {} m could not be set up",
                                  _settings.maxAgents, _settings.maxAgentRadius);
        }
    }
    if (failure.empty()) {
        // Steering samples fewer velocities than the crowd's default (depth 5), which would spend
        // most of a step on avoidance; a handful of walkers on an open floor steer as well.
        dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
        // Changes parameter set 0, the one agents use because Join leaves their avoidance type at
        // zero.
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        _crowd->setObstacleAvoidanceParams(0, &avoidance);
    }
    if (!failure.empty()) {
        // Both must be gone before `built` frees the mesh on return. The agents already lost their
        // indices in Release.
        _crowd.reset();
        _query.reset();
        _state = MeshState::Failed;
        _error = std::move(failure);
        log::Error("Navigation mesh not built: {}; agents stand still", _error);
        return false;
    }
    // Moving the pointer leaves the mesh at the same address, so the pointers held by the query
    // and the crowd stay valid.
    _mesh = std::move(built.mesh);
    _polygonCount = built.polygonCount;
    // Must be set before the agents join: Join calls SamplePosition, which calls EnsureBuilt, and
    // a state of NotBuilt there would start the build again from inside itself.
    _state = MeshState::Ready;
    _error.clear();
    log::Info("Navigation mesh built: {} polygons from {} floor and {} obstacle boxes", _polygonCount, floors.size(),
              obstacles.size());
    // Agents registered before the mesh existed join here, as do those that Release took out of
    // the old crowd. RequestPath snaps each kept destination onto the new mesh.
    for (NavMeshAgent* agent : _agents) {
        if (Join(*agent, agent->transform().Position()) && agent->_hasDestination) RequestPath(*agent);
    }
    return true;
}

bool NavMeshSystem::EnsureBuilt() {
    // Only NotBuilt triggers a build. After a failure every call returns false at once, without a
    // new attempt or another error in the log, until Build is called directly or the scene
    // unloads.
    if (_state == MeshState::NotBuilt) Build();
    return _state == MeshState::Ready;
}

void NavMeshSystem::BeforeUnload() {
    Release();
    // Back to NotBuilt rather than Failed or Ready, so the next use builds afresh from the markers
    // registered by then.
    _state = MeshState::NotBuilt;
    _error.clear();
}

// May build the mesh as a side effect. The extents are half sizes: with the default height of 4, a
// point 3 m above the floor finds it and one 6 m above does not.
std::optional<Vector3> NavMeshSystem::SamplePosition(Vector3 point) {
    if (!IsFinite(point) || !EnsureBuilt()) return std::nullopt;
    const float centre[3] = {point.x, point.y, point.z};
    const float extents[3] = {_settings.searchExtents.x, _settings.searchExtents.y, _settings.searchExtents.z};
    dtPolyRef ref = 0;
    float nearest[3] = {};
    // Finding no polygon in the box is not an error to Detour: the call succeeds and leaves the
    // reference at 0, so both have to be checked.
    if (dtStatusFailed(_query->findNearestPoly(centre, extents, _crowd->getFilter(0), &ref, nearest)) || ref == 0) {
        return std::nullopt;
    }
    return FromDetour(nearest);
}

// Writes the corners from start to end, both snapped to the mesh, and returns how many were
// written; 0 means no path. With too small a span the call still succeeds and gives the first
// corners, so a full span may stop short of the target.
size_t NavMeshSystem::FindPath(Vector3 from, Vector3 to, std::span<Vector3> corners) {
    if (corners.empty() || !IsFinite(from) || !IsFinite(to) || !EnsureBuilt()) return 0;
    const float extents[3] = {_settings.searchExtents.x, _settings.searchExtents.y, _settings.searchExtents.z};
    // The same filter the agents walk by, so the answer matches the ground open to them.
    const dtQueryFilter* filter = _crowd->getFilter(0);
    const float start[3] = {from.x, from.y, from.z};
    const float end[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float startOnMesh[3] = {};
    float endOnMesh[3] = {};
    if (dtStatusFailed(_query->findNearestPoly(start, extents, filter, &startRef, startOnMesh)) || startRef == 0 ||
        dtStatusFailed(_query->findNearestPoly(end, extents, filter, &endRef, endOnMesh)) || endRef == 0) {
        return 0;
    }
    Corners& c = *_corners;
    int polygons = 0;
    if (dtStatusFailed(
            _query->findPath(startRef, endRef, startOnMesh, endOnMesh, filter, c.path, &polygons, MAX_PATH_POLYGONS)) ||
        polygons == 0) {
        return 0;
    }
    // A partial search ends on the polygon nearest the target, not on the target's own: the way
    // then leads to that polygon's point nearest the target.
    float last[3] = {endOnMesh[0], endOnMesh[1], endOnMesh[2]};
    // For a target on a separate island, the path might end on polygon 7 while endRef is 20;
    // `last` then moves from the island to the closest point on polygon 7.
    if (c.path[polygons - 1] != endRef &&
        dtStatusFailed(_query->closestPointOnPoly(c.path[polygons - 1], endOnMesh, last, nullptr))) {
        return 0;
    }
    int count = 0;
    // Bounded by the caller's span and by the scratch buffer: a span of 8 gives 8, one of 1000
    // gives 256.
    const int room = static_cast<int>(std::min<size_t>(corners.size(), MAX_CORNERS));
    if (dtStatusFailed(
            _query->findStraightPath(startOnMesh, last, c.path, polygons, c.points, c.flags, c.refs, &count, room))) {
        return 0;
    }
    for (int i = 0; i < count; ++i) corners[i] = FromDetour(&c.points[i * 3]);
    return static_cast<size_t>(count);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] registration

void NavMeshSystem::Register(NavMeshShape& shape) {
    // Registering twice has no effect, so a box never enters the build twice. The mesh itself is
    // not touched until the next Build.
    if (std::find(_shapes.begin(), _shapes.end(), &shape) == _shapes.end()) _shapes.push_back(&shape);
}

void NavMeshSystem::Unregister(NavMeshShape& shape) {
    std::erase(_shapes, &shape);
}

void NavMeshSystem::Register(NavMeshAgent& agent) {
    // A second entry would make FixedStep drive the same agent twice in each step.
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    // While the mesh is not built the agent is only listed. Building here would miss markers
    // created later in the same load; Build picks the agent up instead.
    _agents.push_back(&agent);
    // Switched back on: walk on to the destination it had.
    if (_state == MeshState::Ready && Join(agent, agent.transform().Position()) && agent._hasDestination) {
        RequestPath(agent);
    }
}

void NavMeshSystem::Unregister(NavMeshAgent& agent) {
    // Leaves first, so the crowd slot is free for another agent and this one no longer claims to
    // be on the mesh.
    Leave(agent);
    std::erase(_agents, &agent);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] agents

bool NavMeshSystem::Join(NavMeshAgent& agent, Vector3 position) {
    // Joining twice would abandon the first crowd slot without freeing it; callers use Leave first
    // when the agent may already be in.
    assert(agent._crowdIndex < 0);
    // Remembered on failure too: the agent tries again once something moves it (see FixedStep).
    agent._written = position;
    // Sampling may trigger a build only from NotBuilt, and the callers here run with the mesh
    // Ready, so Join does not re-enter Build.
    const std::optional<Vector3> onMesh = SamplePosition(position);
    if (!onMesh) {
        if (!agent._offMeshTold) {
            log::Warning("Navigation agent '{}' at ({}, {}, {}) is not near the navigation mesh; it stands still",
                         agent.gameObject().Name(), position.x, position.y, position.z);
        }
        agent._offMeshTold = true;
        return false;
    }
    dtCrowdAgentParams params{};
    // Clamped between 0 and the radius the crowd was set up for: with a limit of 1, a radius of
    // 1.5 becomes 1 and -2 becomes 0.
    params.radius = std::min(std::max(agent.radius, 0.0f), _settings.maxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    // Ranges scale with the radius: 0.4 gives 4.8 m for neighbours and 12 m for shortening the
    // path. The 0.1 floor keeps them at 1.2 m and 3 m for an agent of radius zero.
    params.collisionQueryRange = std::max(params.radius, 0.1f) * 12.0f;
    params.pathOptimizationRange = std::max(params.radius, 0.1f) * 30.0f;
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    const float at[3] = {onMesh->x, onMesh->y, onMesh->z};
    const int index = _crowd->addAgent(at, &params);
    // addAgent returns -1 when every slot is taken. _offMeshTold is shared with the warning above,
    // so repeated failures of either kind log once until the agent joins.
    if (index < 0) {
        if (!agent._offMeshTold) {
            log::Warning("Navigation agent '{}' finds the crowd full ({} agents); it stands still",
                         agent.gameObject().Name(), _settings.maxAgents);
        }
        agent._offMeshTold = true;
        return false;
    }
    agent._crowdIndex = index;
    agent._offMeshTold = false;
    // Stores the agent's own values, not the clamped ones. PushParams compares against these
    // fields, and clamped copies would look changed at every step.
    agent._sentSpeed = agent.speed;
    agent._sentAcceleration = agent.acceleration;
    agent._sentRadius = agent.radius;
    agent._sentHeight = agent.height;
    agent._holding = false;
    agent._velocity = {};
    agent.transform().SetPosition(*onMesh);
    // Read back from the transform instead of copied from onMesh, since FixedStep compares with
    // exactly what Position() returns; any rounding would look like a move by hand.
    agent._written = agent.transform().Position();
    return true;
}

void NavMeshSystem::Leave(NavMeshAgent& agent) {
    // Harmless for an agent that is not in the crowd. The destination is kept, so a caller can
    // rejoin and request it again.
    if (agent._crowdIndex >= 0 && _crowd) _crowd->removeAgent(agent._crowdIndex);
    agent._crowdIndex = -1;
    agent._velocity = {};
}

// Sends the crowd toward the agent's _destination, snapped to the mesh. The agent's fields change
// only on success; what to do with the old destination after a failure is up to the caller.
bool NavMeshSystem::RequestPath(NavMeshAgent& agent) {
    if (agent._crowdIndex < 0) return false;
    const Vector3 wanted = agent._destination;
    const float at[3] = {wanted.x, wanted.y, wanted.z};
    const float extents[3] = {_settings.searchExtents.x, _settings.searchExtents.y, _settings.searchExtents.z};
    dtPolyRef ref = 0;
    float snapped[3] = {};
    if (dtStatusFailed(_query->findNearestPoly(at, extents, _crowd->getFilter(0), &ref, snapped)) || ref == 0 ||
        !_crowd->requestMoveTarget(agent._crowdIndex, ref, snapped)) {
        return false;
    }
    agent._destination = FromDetour(snapped);
    agent._hasDestination = true;
    // Keeps the old remaining distance from being taken for the new path's until ReadBack has
    // measured it.
    agent._pathPending = true;
    agent._holding = false;
    return true;
}

bool NavMeshSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
    // EnsureBuilt comes before the index test because a first build is what puts the agent into
    // the crowd.
    if (!IsFinite(target) || !EnsureBuilt() || agent._crowdIndex < 0) return false;
    const Vector3 previous = agent._destination;
    agent._destination = target;
    if (RequestPath(agent)) return true;
    // RequestPath reads its target from _destination, so the old one is put back for an agent that
    // goes on walking to it.
    agent._destination = previous;
    return false;
}

bool NavMeshSystem::Warp(NavMeshAgent& agent, Vector3 position) {
    if (!IsFinite(position) || !EnsureBuilt()) return false;
    // Tested before Leave, so a point away from the mesh costs the agent neither its place nor its
    // path.
    if (!SamplePosition(position)) return false;
    // Frees the agent's own slot before Join asks for one, which lets a warp work in a full crowd.
    // Leave also clears the velocity.
    Leave(agent);
    agent._hasDestination = false;
    agent._pathPending = false;
    agent._remainingDistance = 0.0f;
    return Join(agent, position);
}

void NavMeshSystem::ResetPath(NavMeshAgent& agent) {
    if (agent._crowdIndex >= 0) _crowd->resetMoveTarget(agent._crowdIndex);
    agent._hasDestination = false;
    agent._pathPending = false;
    // Cleared directly rather than through Hold, which would plan the path again.
    agent._holding = false;
    agent._remainingDistance = 0.0f;
}

void NavMeshSystem::PushParams(NavMeshAgent& agent) {
    if (agent.speed == agent._sentSpeed && agent.acceleration == agent._sentAcceleration &&
        agent.radius == agent._sentRadius && agent.height == agent._sentHeight) {
        return;
    }
    // Starts from the crowd's current parameters, so the avoidance flag last chosen by Steer
    // survives a change of speed or size.
    dtCrowdAgentParams params = _crowd->getAgent(agent._crowdIndex)->params;
    params.radius = std::min(std::max(agent.radius, 0.0f), _settings.maxAgentRadius);
    params.height = std::max(agent.height, 0.01f);
    params.maxAcceleration = std::max(agent.acceleration, 0.0f);
    params.maxSpeed = std::max(agent.speed, 0.0f);
    _crowd->updateAgentParameters(agent._crowdIndex, &params);
    agent._sentSpeed = agent.speed;
    agent._sentAcceleration = agent.acceleration;
    agent._sentRadius = agent.radius;
    agent._sentHeight = agent.height;
}

// Braking to stand is a velocity request of zero, which drops the crowd's corridor; walking on
// plans the same destination again.
void NavMeshSystem::Hold(NavMeshAgent& agent, bool hold) {
    // Acts only on a change. Repeating the release at every step would request a new path each
    // time and leave it forever pending.
    if (hold == agent._holding) return;
    if (hold) {
        const float zero[3] = {0, 0, 0};
        _crowd->requestMoveVelocity(agent._crowdIndex, zero);
        agent._holding = true;
    } else {
        agent._holding = false;
        // If the destination can no longer be requested it is dropped, so hasPath does not stay
        // true for an agent with no target in the crowd.
        if (agent._hasDestination && !RequestPath(agent)) ResetPath(agent);
    }
}

// Avoidance steers round other agents and the mesh's edges alike, and keeps an agent a radius
// off every edge, so it would never reach a destination on an edge (next to a building, or the
// nearest point of an unreachable one). The corridor alone keeps an agent on the mesh: avoidance
// is on only while other agents are near and the destination is not.
void NavMeshSystem::Steer(NavMeshAgent& agent) {
    const dtCrowdAgent* ca = _crowd->getAgent(agent._crowdIndex);
    // A radius of 0.4 gives 1.6 m; the 0.1 floor gives at least 0.4 m.
    const float nearGoal = std::max(ca->params.radius, 0.1f) * AVOIDANCE_GOAL_RADII;
    // The neighbour count dates from the last crowd update. While a path is pending the remaining
    // distance belongs to the old one, so it does not count as being near the goal.
    const bool avoid =
        ca->nneis > 0 && !(agent._hasDestination && !agent._pathPending && agent._remainingDistance <= nearGoal);
    const unsigned char flags = avoid ? ca->params.updateFlags | DT_CROWD_OBSTACLE_AVOIDANCE
                                      : ca->params.updateFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE;
    if (flags == ca->params.updateFlags) return;
    dtCrowdAgentParams params = ca->params;
    params.updateFlags = flags;
    _crowd->updateAgentParameters(agent._crowdIndex, &params);
}

// Measures from the agent's crowd position to the corridor's target. It uses the crowd's cached
// corners if they reach the end, otherwise a full straight-path query, and falls back to the
// direct distance when there is no corridor or the query fails.
float NavMeshSystem::PathLength(int crowdIndex) {
    const dtCrowdAgent* ca = _crowd->getAgent(crowdIndex);
    const dtPathCorridor& corridor = ca->corridor;
    const Vector3 start = FromDetour(ca->npos);
    const Vector3 end = FromDetour(corridor.getTarget());
    if (corridor.getPathCount() == 0) return Vector3::Distance(start, end);
    // The crowd keeps the next few corners; when they reach the end they are the whole path.
    if (ca->ncorners > 0 && (ca->cornerFlags[ca->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float length = 0.0f;
        Vector3 from = start;
        for (int i = 0; i < ca->ncorners; ++i) {
            const Vector3 to = FromDetour(&ca->cornerVerts[i * 3]);
            length += Vector3::Distance(from, to);
            from = to;
        }
        return length;
    }
    int count = 0;
    Corners& c = *_corners;
    // The first point returned is the start itself, which adds nothing to the sum below.
    if (dtStatusFailed(_query->findStraightPath(ca->npos, corridor.getTarget(), corridor.getPath(),
                                                corridor.getPathCount(), c.points, c.flags, c.refs, &count,
                                                MAX_CORNERS)) ||
        count == 0) {
        return Vector3::Distance(start, end);
    }
    float length = 0.0f;
    Vector3 from = start;
    for (int i = 0; i < count; ++i) {
        const Vector3 to = FromDetour(&c.points[i * 3]);
        length += Vector3::Distance(from, to);
        from = to;
    }
    // A path with more corners than the buffer holds: the rest is at least the straight line.
    if (!(c.flags[count - 1] & DT_STRAIGHTPATH_END)) length += Vector3::Distance(from, end);
    return length;
}

void NavMeshSystem::ReadBack(NavMeshAgent& agent, float dt) {
    const dtCrowdAgent* ca = _crowd->getAgent(agent._crowdIndex);
    Transform& t = agent.transform();
    // The position at the start of this step: FixedStep has already rejoined any agent moved by
    // hand, so the difference is walking only, not a teleport.
    const Vector3 before = agent._written;
    t.SetPosition(FromDetour(ca->npos));
    agent._written = t.Position();
    // The ground actually covered: the crowd's own velocity goes on pushing while agents that
    // crowd one spot hold each other in place, and a walker held in place is standing.
    agent._velocity = dt > 0.0f ? (agent._written - before) / dt : Vector3{};

    if (agent._hasDestination) {
        if (ca->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            log::Warning("Navigation agent '{}' found no path to ({}, {}, {}); it stands still",
                         agent.gameObject().Name(), agent._destination.x, agent._destination.y, agent._destination.z);
            // Comes after the warning, and clears hasPath so that the failure is reported once and
            // not at every step.
            ResetPath(agent);
        } else if (agent._holding) {
            // Braking drops the crowd's corridor: count down what was left by the ground covered.
            agent._remainingDistance =
                std::max(0.0f, agent._remainingDistance - Vector3::Distance(before, agent._written));
        } else {
            agent._pathPending = IsPending(ca->targetState);
            // Until planning is done the last measured distance stands.
            if (!agent._pathPending) agent._remainingDistance = PathLength(agent._crowdIndex);
        }
    }

    // Height is left out, so the body stays upright on slopes and only turns about the vertical
    // axis.
    const Vector3 flat{agent._velocity.x, 0.0f, agent._velocity.z};
    if (agent.angularSpeed > 0.0f && flat.SqrMagnitude() > STILL_SPEED_SQ) {
        const Quaternion current = t.Rotation();
        const Quaternion wanted = Quaternion::LookRotation(flat);
        // Slerp takes a fraction, so the step's allowance is divided by the angle left. At 120
        // degrees per second and 0.02 s the allowance is 2.4 degrees: 90 left gives about 0.027,
        // while 2 left is capped at 1 and lands exactly on the target.
        const float angle = Quaternion::Angle(current, wanted);
        if (angle > 0.0f)
            t.SetRotation(Quaternion::Slerp(current, wanted, std::min(1.0f, agent.angularSpeed * dt / angle)));
    }
}

void NavMeshSystem::FixedStep(float dt) {
    // A scene that marks nothing and has no agents does without navigation, and without an error.
    if (_state == MeshState::NotBuilt && _agents.empty() && _shapes.empty()) return;
    if (!EnsureBuilt()) return;
    // Every agent's changes go in before the single crowd update, so all of them are steered from
    // the same moment; results are read in a second pass.
    for (NavMeshAgent* agent : _agents) {
        // Moved by hand since the last step (or placed after joining failed): join there and walk
        // on to the same destination.
        if (const Vector3 at = agent->transform().Position(); !(at == agent->_written)) {
            // Join requires an agent outside the crowd; for one that never joined this changes
            // nothing.
            Leave(*agent);
            if (Join(*agent, at) && agent->_hasDestination) RequestPath(*agent);
        }
        // Join recorded the position even when it failed, so an agent left standing off the mesh
        // is skipped here until its transform moves.
        if (agent->_crowdIndex < 0) continue;
        PushParams(*agent);
        // Without the pending test, an agent that stopped 0.1 m from its old goal would be held at
        // once on receiving a new one, because the old distance still stands.
        const bool atStoppingDistance = agent->_hasDestination && !agent->_pathPending &&
                                        agent->stoppingDistance > 0.0f &&
                                        agent->_remainingDistance <= agent->stoppingDistance;
        Hold(*agent, agent->_hasDestination && (agent->_isStopped || atStoppingDistance));
        Steer(*agent);
    }
    _crowd->update(dt, nullptr);
    for (NavMeshAgent* agent : _agents) {
        if (agent->_crowdIndex >= 0) ReadBack(*agent, dt);
    }
}

}  // namespace engine
