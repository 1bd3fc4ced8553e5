/*
 * Carries each local corner of a box through the transform on its own, so rotation and uneven
 * scale reach the result, and checks corners for NaN or infinity.
 */
#include "engine/nav/nav_box.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace engine {

NavBox NavBox::FromTransform(const Transform& transform, Vector3 center, Vector3 size) {
    NavBox box;
    const Vector3 half = size * 0.5f;
    for (int i = 0; i < 8; ++i) {
        // For example, i = 5 sets bits 0 and 2: +x, -y, +z.
        const Vector3 local{center.x + ((i & 1) ? half.x : -half.x), center.y + ((i & 2) ? half.y : -half.y),
                            center.z + ((i & 4) ? half.z : -half.z)};
        box.corners[static_cast<size_t>(i)] = transform.TransformPoint(local);
    }
    return box;
}

bool NavBox::IsFinite() const {
    for (const Vector3& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y) || !std::isfinite(c.z)) return false;
    }
    return true;
}

}  // namespace engine
