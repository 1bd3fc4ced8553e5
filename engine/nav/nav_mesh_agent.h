#pragma once
// A walker on the scene's navigation mesh (see nav_mesh_system.h). Give it a destination and
// the system moves its transform there along the mesh at each fixed step: it speeds up at
// `acceleration` to `speed`, steers round obstacles and other agents, slows down on arrival and
// turns its body toward its velocity at `angularSpeed` (0 leaves the rotation to the caller).
//
// The transform is the agent's feet: the system snaps it onto the mesh when the agent joins and
// writes the position back after every step. Setting the transform's position by hand between
// steps moves the agent there as Warp does, keeping its destination.
//
// Typical use, from Update:
//   if (!agent.pathPending() && agent.remainingDistance() < 0.2f) agent.SetDestination(next);
#include "engine/math/vector.h"
#include "engine/scene/component.h"

namespace engine {

class NavMeshSystem;

class NavMeshAgent final : public Component {
public:
    float speed = 3.5f;             // most metres per second
    float acceleration = 8.0f;      // metres per second squared, to speed up and to brake
    float angularSpeed = 120.0f;    // degrees per second; 0 keeps the rotation as it is
    float stoppingDistance = 0.0f;  // brakes once the remaining distance is at or below this
    float radius = 0.4f;            // for steering round other agents; the mesh keeps its own radius
    float height = 1.8f;

    // Asks for a path to the mesh point nearest `target`. False when there is no usable mesh, the
    // target or the agent is not near the mesh, or the agent is not enabled; the agent then keeps
    // what it was doing. Builds the mesh if it has not been built yet.
    // @warning do not call it from Awake or OnEnable during a load: markers created later in the
    // same load would be missing from the mesh.
    bool SetDestination(Vector3 target);
    // The point on the mesh the agent is heading for (the target as snapped by SetDestination).
    Vector3 destination() const { return _destination; }
    bool hasPath() const { return _hasDestination; }
    // True from SetDestination until the path has been planned by a fixed step.
    bool pathPending() const { return _pathPending; }
    // Length of the planned path from the agent to its destination, along the corners; unchanged
    // while a path is pending. 0 without a destination, and after the crowd found the destination
    // unreachable (a warning says so and the path is dropped). A destination in a part of the mesh
    // the agent cannot reach is walked to the nearest reachable point, and measured to it.
    float remainingDistance() const { return _remainingDistance; }
    // World velocity over the last step: the ground covered in it over its length (zero while the
    // agent is still, held in place by others, or off the mesh).
    Vector3 velocity() const { return _velocity; }

    // A stopped agent brakes and stands, keeping its path; clearing the flag walks on.
    bool isStopped() const { return _isStopped; }
    void SetStopped(bool stopped) { _isStopped = stopped; }
    // Drops the destination; the agent brakes and stands.
    void ResetPath();

    // Moves the agent to the mesh point nearest `position` at once, with no velocity and no path.
    // False (and the agent stays) when there is no usable mesh or the point is not near it.
    bool Warp(Vector3 position);

    // True while the agent stands on the mesh and is driven by the system. An agent that could
    // not join (away from the mesh, or the crowd full) tries again at the next fixed step after
    // its transform is moved, or at a Warp.
    bool isOnNavMesh() const { return _crowdIndex >= 0; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMeshSystem;

    NavMeshSystem* System() const;

    int _crowdIndex = -1;
    Vector3 _destination{};
    bool _hasDestination = false;
    bool _pathPending = false;
    bool _isStopped = false;
    bool _holding = false;      // braking to stand (stopped, or at the stopping distance)
    bool _offMeshTold = false;  // the warning that it could not join has been given
    float _remainingDistance = 0.0f;
    Vector3 _velocity{};
    Vector3 _written{};  // the position the system last gave the transform, or last tried to join at
    // The steering values as last given to the crowd, to notice changes.
    float _sentSpeed = -1.0f;
    float _sentAcceleration = -1.0f;
    float _sentRadius = -1.0f;
    float _sentHeight = -1.0f;
};

}  // namespace engine
