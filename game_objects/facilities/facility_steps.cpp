/*
 * Free helpers for motions along waypoints, holding no state of their own.
 */
#include "game_objects/facilities/facility_steps.h"

#include "engine/platform/log.h"
#include "engine/render/mesh_renderer.h"

namespace GameObjects {

void HideWaypoints(const std::vector<engine::Ref<engine::GameObject>>& steps) {
    std::vector<engine::MeshRenderer*> renderers;
    for (const auto& step : steps) {
        if (!step) continue;
        renderers.clear();
        step->GetComponentsInChildren(renderers, true);
        for (engine::MeshRenderer* renderer : renderers) renderer->SetEnabled(false);
    }
}

engine::Vector3 WaypointPosition(const std::vector<engine::Ref<engine::GameObject>>& steps, size_t index,
                                 const engine::GameObject& facility) {
    // An index past the end and an unset entry both give null here, and so the facility's
    // position.
    const engine::GameObject* step = index < steps.size() ? steps[index].Get() : nullptr;
    return step ? step->transform().Position() : facility.transform().Position();
}

float VariableMotionSeconds(float coolTime, int processing, float fixedSeconds, const char* warning) {
    // A cool time of 0.5 with 3 units and 1.0 fixed seconds leaves 0.5; with 1 unit it gives -0.5,
    // which warns and returns 0.
    const float seconds = coolTime * static_cast<float>(processing) - fixedSeconds;
    if (seconds >= 0.0f) return seconds;
    engine::log::Warning("{}", warning);
    return 0.0f;
}

}  // namespace GameObjects
