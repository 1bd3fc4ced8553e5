/*
 * Forwards an agent's calls to the scene's navigation system, looked up anew each time and null
 * when the scene has none, and keeps the agent registered there from OnEnable to OnDisable.
 */
#include "engine/nav/nav_mesh_agent.h"

#include "engine/nav/nav_mesh_system.h"
#include "engine/scene/scene.h"

namespace engine {

NavMeshSystem* NavMeshAgent::System() const {
    return scene().GetSystem<NavMeshSystem>();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshSystem* system = IsActiveAndEnabled() ? System() : nullptr;
    return system && system->SetDestination(*this, target);
}

bool NavMeshAgent::Warp(Vector3 position) {
    NavMeshSystem* system = IsActiveAndEnabled() ? System() : nullptr;
    return system && system->Warp(*this, position);
}

// Unlike SetDestination and Warp, this works on a disabled agent too, so enabling it later does
// not resume the old destination.
void NavMeshAgent::ResetPath() {
    if (NavMeshSystem* system = System()) {
        system->ResetPath(*this);
    } else {
        _hasDestination = false;
        _pathPending = false;
        _remainingDistance = 0.0f;
    }
}

void NavMeshAgent::OnEnable() {
    if (NavMeshSystem* system = System()) {
        system->Register(*this);
    } else {
        NavMeshSystem::WarnMissing();
    }
}

void NavMeshAgent::OnDisable() {
    if (NavMeshSystem* system = System()) system->Unregister(*this);
}

}  // namespace engine
