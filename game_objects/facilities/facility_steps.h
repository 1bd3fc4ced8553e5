#pragma once
// What the mill and the pizza factories share beyond the contract: the waypoints of their motions,
// invisible in play, and the warning of a cool time too short for a motion's fixed parts.
#include <vector>

#include "engine/scene/game_object.h"

namespace GameObjects {

// Switches off every renderer under the waypoints: they are markers, placed where a model passes.
void HideWaypoints(const std::vector<engine::Ref<engine::GameObject>>& steps);

// The waypoint's world position; the facility's own position when the scene left it unset.
engine::Vector3 WaypointPosition(const std::vector<engine::Ref<engine::GameObject>>& steps, size_t index,
                                 const engine::GameObject& facility);

// The time of a motion's variable part: the cool time times the units in processing, less the
// fixed parts. Below 0 (content that asks for more speed than the motion has) it warns and reads 0.
float VariableMotionSeconds(float coolTime, int processing, float fixedSeconds, const char* warning);

}  // namespace GameObjects
