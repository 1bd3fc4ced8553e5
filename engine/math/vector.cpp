#include "engine/math/vector.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float EPSILON = 1e-6f;

// Of the unit axes perpendicular to the unit direction n, the one closest to +y. Turning n half
// way round to -n is possible about any of them; this one keeps a ground direction on the ground
// instead of turning it over the top, and tilts the least for any other.
Vector3 AxisClosestToUp(Vector3 n) {
    Vector3 axis = Vector3::Up() - n * n.y;
    if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Right() - n * n.x;  // n is vertical
    return axis.Normalized();
}
}  // namespace

Vector2 Vector2::Normalized() const {
    const float m = Magnitude();
    return m > EPSILON ? Vector2{x / m, y / m} : Vector2{};
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    const float dot = Dot(from, to);
    if (std::abs(cross) < EPSILON && std::abs(dot) < EPSILON) return 0.0f;
    return std::atan2(cross, dot) * mathf::RAD2DEG;
}

Vector3 Vector3::Normalized() const {
    const float m = Magnitude();
    return m > EPSILON ? Vector3{x / m, y / m, z / m} : Vector3{};
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denom = std::sqrt(from.SqrMagnitude() * to.SqrMagnitude());
    if (denom < EPSILON) return 0.0f;
    const float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * mathf::RAD2DEG;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    const float unsignedAngle = Angle(from, to);
    const float sign = Dot(axis, Cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = mathf::Clamp01(t);
    if (t == 0.0f) return a;
    if (t == 1.0f) return b;
    const float la = a.Magnitude();
    const float lb = b.Magnitude();
    if (la < EPSILON || lb < EPSILON) return Lerp(a, b, t);
    const Vector3 na = a / la;
    const Vector3 nb = b / lb;
    const float length = mathf::Lerp(la, lb, t);
    const float c = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(c);
    if (theta < 1e-4f) return Lerp(na, nb, t).Normalized() * length;
    if (c + 1.0f < 1e-5f) {
        // (Nearly) opposite: the plane of the two is undefined or made of rounding noise.
        return Quaternion::AngleAxis(180.0f * t, AxisClosestToUp(na)) * na * length;
    }
    const float s = std::sin(theta);
    const Vector3 dir = na * (std::sin((1.0f - t) * theta) / s) + nb * (std::sin(t * theta) / s);
    return dir.Normalized() * length;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.Magnitude();
    if (m <= maxDelta || m < EPSILON) return target;
    return current + d / m * maxDelta;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * mathf::DEG2RAD * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // Applied Z first, then X, then Y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::Up()) * AngleAxis(xDeg, Vector3::Right()) * AngleAxis(zDeg, Vector3::Forward());
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v), with the right-handed-formula cross product; the engine's
    // handedness only changes how the result is drawn, not the algebra.
    const Vector3 q{x, y, z};
    const auto cross = [](Vector3 a, Vector3 b) {
        return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    const Vector3 t = cross(q, v) * 2.0f;
    return v + t * w + cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < EPSILON) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < EPSILON) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.SqrMagnitude() < EPSILON) {
        // Looking straight along `up`: choose any right vector.
        r = Vector3::Cross(std::abs(f.z) < 0.99f ? Vector3::Forward() : Vector3::Right(), f);
    }
    r = r.Normalized();
    const Vector3 u = Vector3::Cross(f, r);
    // Columns of the rotation matrix are r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
            .Normalized();
    }
    const float theta = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.Normalized();
    const Vector3 b = to.Normalized();
    const float d = Vector3::Dot(a, b);
    // The half-way form: (a x b, 1 + a.b) is the rotation from a to b times 2 cos(angle / 2); it
    // needs no angle, so it stays exact for small turns, and fails only for opposite directions.
    const auto halfWay = [](Vector3 u, Vector3 v, float dot) {
        const Vector3 c = Vector3::Cross(u, v);
        return Quaternion{c.x, c.y, c.z, 1.0f + dot}.Normalized();
    };
    if (d > -0.99999f) return halfWay(a, b, d);
    // (Nearly) opposite: the half turn about the axis closest to +y, then what is left of the way.
    const Quaternion half = AngleAxis(180.0f, AxisClosestToUp(a));
    const Vector3 h = half * a;
    return (halfWay(h, b, Vector3::Dot(h, b)) * half).Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::abs(Dot(a, b)), 1.0f);
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * mathf::RAD2DEG;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of q = qy * qx * qz. Rotation matrix rows from the quaternion.
    const Quaternion q = Normalized();
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float sx = std::clamp(-m12, -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey = 0.0f;
    float ez = 0.0f;
    if (std::abs(sx) < 0.9999f) {
        const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        ey = std::atan2(-m20, m00);
    }
    auto wrap = [](float rad) {
        float d = rad * mathf::RAD2DEG;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) d += 360.0f;
        if (d >= 359.9999f) d = 0.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

}  // namespace engine
