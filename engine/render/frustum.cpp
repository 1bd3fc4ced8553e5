#include "engine/render/frustum.h"

#include <array>
#include <cmath>

namespace engine {
namespace {

// Rounding in the matrices must not turn a box that touches the edge of the view into one that
// does not: a box has to be this far outside (in world units, planes normalised) to be dropped.
constexpr float CULL_MARGIN = 1e-3f;

}  // namespace

Bounds TransformBounds(const Matrix4& model, Vector3 localMin, Vector3 localMax) {
    const float* m = model.m;
    const Vector3 c = (localMin + localMax) * 0.5f;
    const Vector3 e = (localMax - localMin) * 0.5f;
    Bounds out;
    out.center = {m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                  m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]};
    // Each world half size is the sum of the local half sizes projected on that axis.
    out.extents = {std::fabs(m[0]) * e.x + std::fabs(m[4]) * e.y + std::fabs(m[8]) * e.z,
                   std::fabs(m[1]) * e.x + std::fabs(m[5]) * e.y + std::fabs(m[9]) * e.z,
                   std::fabs(m[2]) * e.x + std::fabs(m[6]) * e.y + std::fabs(m[10]) * e.z};
    return out;
}

Frustum Frustum::FromViewProjection(const Matrix4& viewProj) {
    const float* m = viewProj.m;  // column-major: row r is m[r], m[4 + r], m[8 + r], m[12 + r]
    const auto row = [m](int r) { return std::array<float, 4>{m[r], m[4 + r], m[8 + r], m[12 + r]}; };
    const std::array<float, 4> x = row(0), y = row(1), z = row(2), w = row(3);
    Frustum f;
    for (int i = 0; i < 6; ++i) {
        const std::array<float, 4>& axis = i < 2 ? x : (i < 4 ? y : z);
        const float sign = i % 2 == 0 ? 1.0f : -1.0f;  // w + axis >= 0, then w - axis >= 0
        Vector3 n{w[0] + sign * axis[0], w[1] + sign * axis[1], w[2] + sign * axis[2]};
        float d = w[3] + sign * axis[3];
        const float length = n.Magnitude();
        if (length > 0) {
            n = n / length;
            d /= length;
        }
        f._planes[i] = {n, d};
    }
    return f;
}

bool Frustum::Intersects(const Bounds& box) const {
    for (const Plane& p : _planes) {
        const float distance = Vector3::Dot(p.normal, box.center) + p.distance;
        const float reach = std::fabs(p.normal.x) * box.extents.x + std::fabs(p.normal.y) * box.extents.y +
                            std::fabs(p.normal.z) * box.extents.z;
        // Written so that NaN keeps the box.
        if (distance + reach < -CULL_MARGIN) return false;
    }
    return true;
}

}  // namespace engine
