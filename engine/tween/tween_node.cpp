/*
 * Turns an eased progress value into a change on a tween's target. A property table pairs a
 * capture function, which reads the start value into `from`, with an apply function, which blends
 * `from` towards `to` and writes the result. `OpsOf` picks the pair by the node's property, so
 * callers need no switch of their own. Capture has to come before apply unless `from` was filled
 * some other way, because apply reads `from` as it stands. The pairs keep no state outside the
 * node.
 */
#include "engine/tween/tween_node.h"

#include <cmath>
#include <utility>

#include "engine/scene/transform.h"

namespace engine {

void TweenNode::Reset() {
    const uint32_t keepGeneration = generation;
    // The step list is moved out first, since assigning a blank node over it would give up its
    // storage. Clearing it still destroys the old steps and whatever their callbacks captured.
    std::vector<Step> keepSteps = std::move(steps);
    keepSteps.clear();
    *this = TweenNode{};
    // Without this the count would fall back to 1, and a handle from an earlier use of the record
    // could match again.
    generation = keepGeneration;
    steps = std::move(keepSteps);
}

namespace {

Vector3 ToVector(const std::array<float, 4>& v) {
    return {v[0], v[1], v[2]};
}
Quaternion ToRotation(const std::array<float, 4>& v) {
    return {v[0], v[1], v[2], v[3]};
}
// Returns a reference into the caller's vector, so a write changes that copy and not the
// transform. Any axis other than 0 or 1 means z.
float& AxisOf(Vector3& v, uint8_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Null once the target object no longer resolves; the capture and apply functions then do nothing.
Transform* TransformOf(const TweenNode& n) {
    GameObject* go = n.target.Get();
    return go ? &go->transform() : nullptr;
}

Vector3 Lerp(const TweenNode& n, float e) {
    return Vector3::Lerp(ToVector(n.from), ToVector(n.to), e);
}
float LerpScalar(const TweenNode& n, float e) {
    return mathf::Lerp(n.from[0], n.to[0], e);
}

Vector3 JumpPoint(const TweenNode& n, float e) {
    Vector3 p = Lerp(n, e);
    // Each hop is the parabola 4h·u·(1 − u) over the hop's share u of the eased progress.
    const float hops = e * static_cast<float>(n.jumps);
    // With 2 jumps and e = 0.25, hops is 0.5 and u is 0.5, so the lift is the full jumpPower. At e
    // = 1, hops is 2 and u is 0, so the motion ends exactly on `to`. Using floor keeps u from
    // going negative even if an ease dips below 0.
    const float u = hops - std::floor(hops);
    p.y += 4.0f * n.jumpPower * u * (1.0f - u);
    return p;
}

// World and local variants of a property differ only in which side of the transform they use.
enum class Space : uint8_t { World, Local };

template <Space S>
Vector3 PositionIn(const Transform& t) {
    return S == Space::World ? t.Position() : t.LocalPosition();
}
template <Space S>
void SetPositionIn(Transform& t, Vector3 p) {
    if constexpr (S == Space::World) {
        t.SetPosition(p);
    } else {
        t.SetLocalPosition(p);
    }
}
template <Space S>
Quaternion RotationIn(const Transform& t) {
    return S == Space::World ? t.Rotation() : t.LocalRotation();
}
template <Space S>
void SetRotationIn(Transform& t, Quaternion q) {
    if constexpr (S == Space::World) {
        t.SetRotation(q);
    } else {
        t.SetLocalRotation(q);
    }
}

template <Space S>
void CapturePosition(TweenNode& n) {
    if (auto* t = TransformOf(n)) StoreValue(n.from, PositionIn<S>(*t));
}
template <Space S>
void ApplyMove(TweenNode& n, float e) {
    if (auto* t = TransformOf(n)) SetPositionIn<S>(*t, Lerp(n, e));
}
template <Space S>
void ApplyJump(TweenNode& n, float e) {
    if (auto* t = TransformOf(n)) SetPositionIn<S>(*t, JumpPoint(n, e));
}

template <Space S>
void CaptureAxis(TweenNode& n) {
    if (auto* t = TransformOf(n)) {
        Vector3 p = PositionIn<S>(*t);
        // Scalars live in slot 0 only, which is where LerpScalar looks.
        n.from[0] = AxisOf(p, n.axis);
    }
}
template <Space S>
void ApplyAxis(TweenNode& n, float e) {
    if (auto* t = TransformOf(n)) {
        // Read back the other two axes each time, so other motion on them is kept.
        Vector3 p = PositionIn<S>(*t);
        AxisOf(p, n.axis) = LerpScalar(n, e);
        SetPositionIn<S>(*t, p);
    }
}

template <Space S>
void CaptureRotation(TweenNode& n) {
    if (auto* t = TransformOf(n)) StoreValue(n.from, RotationIn<S>(*t));
}
template <Space S>
void ApplyRotation(TweenNode& n, float e) {
    if (auto* t = TransformOf(n)) SetRotationIn<S>(*t, Quaternion::Slerp(ToRotation(n.from), ToRotation(n.to), e));
}

void CaptureScale(TweenNode& n) {
    if (auto* t = TransformOf(n)) StoreValue(n.from, t->LocalScale());
}
void ApplyScale(TweenNode& n, float e) {
    if (auto* t = TransformOf(n)) t->SetLocalScale(Lerp(n, e));
}

void CaptureFloat(TweenNode& n) {
    // With no getter, the start already stored in `from` stays in place.
    if (n.getter) n.from[0] = n.getter();
}
void ApplyFloat(TweenNode& n, float e) {
    if (n.setter) n.setter(LerpScalar(n, e));
}

using Kind = TweenValueKind;

// Indexed by TweenProperty; the order must follow the enumeration.
constexpr std::array<TweenPropertyOps, static_cast<size_t>(TweenProperty::Count)> PROPERTIES = {{
    /* Position          */ {CapturePosition<Space::World>, ApplyMove<Space::World>, Kind::Vector},
    /* LocalPosition     */ {CapturePosition<Space::Local>, ApplyMove<Space::Local>, Kind::Vector},
    /* PositionAxis      */ {CaptureAxis<Space::World>, ApplyAxis<Space::World>, Kind::Scalar},
    /* LocalPositionAxis */ {CaptureAxis<Space::Local>, ApplyAxis<Space::Local>, Kind::Scalar},
    /* Jump              */ {CapturePosition<Space::World>, ApplyJump<Space::World>, Kind::Vector},
    /* LocalJump         */ {CapturePosition<Space::Local>, ApplyJump<Space::Local>, Kind::Vector},
    /* Rotation          */ {CaptureRotation<Space::World>, ApplyRotation<Space::World>, Kind::Rotation},
    /* LocalRotation     */ {CaptureRotation<Space::Local>, ApplyRotation<Space::Local>, Kind::Rotation},
    /* LocalScale        */ {CaptureScale, ApplyScale, Kind::Vector},
    /* Float             */ {CaptureFloat, ApplyFloat, Kind::Scalar},
}};

}  // namespace

// The property must be below Count, as the lookup is unchecked. A new property needs its own row:
// a missing last row would still compile and leave null function pointers.
const TweenPropertyOps& OpsOf(const TweenNode& node) {
    return PROPERTIES[static_cast<size_t>(node.property)];
}

}  // namespace engine
