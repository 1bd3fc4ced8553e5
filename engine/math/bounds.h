#pragma once
// An axis-aligned box in world space, given by its centre and half size.
#include <algorithm>

#include "engine/math/vector.h"

namespace engine {

struct Bounds {
    Vector3 center{};
    Vector3 extents{};  // half the size along each axis

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    bool Contains(Vector3 p) const {
        const Vector3 lo = Min();
        const Vector3 hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    bool Intersects(const Bounds& o) const {
        const Vector3 d = center - o.center;
        return std::abs(d.x) <= extents.x + o.extents.x && std::abs(d.y) <= extents.y + o.extents.y &&
               std::abs(d.z) <= extents.z + o.extents.z;
    }
};

}  // namespace engine
