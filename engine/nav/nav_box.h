#pragma once
// A box in world space, possibly turned, given by its eight corners: corner i sits on the -/+
// side of the box's x axis by bit 0, of y by bit 1 and of z by bit 2.
#include <array>

#include "engine/math/vector.h"

namespace engine {

class Transform;

struct NavBox {
    std::array<Vector3, 8> corners{};

    // The box of local centre `center` and full size `size` under `transform` (position,
    // rotation and lossy scale).
    static NavBox FromTransform(const Transform& transform, Vector3 center, Vector3 size);
    bool IsFinite() const;
};

}  // namespace engine
