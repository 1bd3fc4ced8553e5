/*
 * Describes a box by its full, unscaled edge lengths, one unit each by default.
 */
#pragma once
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};

    ShapeDesc Describe() const override { return {ShapeKind::Box, size, 1}; }
};

}  // namespace engine
