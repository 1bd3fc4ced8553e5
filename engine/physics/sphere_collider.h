#pragma once
#include "engine/physics/collider.h"

namespace engine {

// Scaled by the largest axis of the object's lossy scale.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    ShapeDesc Describe() const override { return {ShapeKind::Sphere, {radius, 0, 0}, 1}; }
};

}  // namespace engine
