#include "game_objects/game/reveal_framing.h"

#include <algorithm>
#include <cmath>

namespace GameObjects {

using engine::Vector3;

Vector3 RevealOffset(std::span<const Vector3> corners, Vector3 origin, const RevealView& view) {
    const Vector3 forward = view.rotation * Vector3::Forward();
    if (corners.empty()) return forward * -view.minDistance;
    Vector3 low = corners.front();
    Vector3 high = corners.front();
    for (const Vector3& c : corners) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    const Vector3 middle = (low + high) * 0.5f;
    const Vector3 right = view.rotation * Vector3::Right();
    const Vector3 up = view.rotation * Vector3::Up();
    const float tanUp = std::tan(view.verticalFovDegrees * 0.5f * engine::mathf::DEG2RAD) * view.margin;
    const float tanAcross = tanUp * std::max(view.aspect, 0.01f);
    // A corner at (x, y, z) from the middle, in the camera's axes, is `distance + z` deep: it shows
    // while |x| <= tanAcross * depth and |y| <= tanUp * depth.
    float distance = view.minDistance;
    for (const Vector3& c : corners) {
        const Vector3 q = c - middle;
        const float z = Vector3::Dot(q, forward);
        distance = std::max(distance, std::abs(Vector3::Dot(q, right)) / tanAcross - z);
        distance = std::max(distance, std::abs(Vector3::Dot(q, up)) / tanUp - z);
    }
    return middle - origin - forward * distance;
}

}  // namespace GameObjects
