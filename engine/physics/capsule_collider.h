#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along one local axis. `height` is the whole length, caps included; a height below
// twice the radius makes it a sphere. The radius scales with the larger of the two other axes.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;  // 0 = x, 1 = y, 2 = z

    ShapeDesc Describe() const override { return {ShapeKind::Capsule, {radius, height, 0}, direction}; }
};

}  // namespace engine
