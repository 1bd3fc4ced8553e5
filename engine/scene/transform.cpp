#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

// Below this the world matrix is treated as singular and points are brought back through the
// chain, which drops the lost axis instead of dividing by almost nothing.
constexpr float MIN_DETERMINANT = 1e-30f;

float SafeDiv(float v, float s) { return std::abs(s) > 1e-12f ? v / s : 0.0f; }

}  // namespace

void Transform::InvalidateSubtree() {
    _worldStale = true;
    _rotationStale = true;
    ++_worldVersion;
    for (Transform* child : _children) child->Invalidate();
}

void Transform::OnHierarchyChanged() {
    // Every transform below gets the new version, stale or not: the chain above each has changed.
    ++_hierarchyVersion;
    if (!_worldStale || !_rotationStale) {
        _worldStale = true;
        _rotationStale = true;
        ++_worldVersion;
    }
    for (Transform* child : _children) child->OnHierarchyChanged();
}

void Transform::RecomputeMatrix() const {
    const Quaternion q = _localRotation;
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    const float local[16] = {
        (1 - 2 * (yy + zz)) * _localScale.x, 2 * (xy + wz) * _localScale.x, 2 * (xz - wy) * _localScale.x, 0,
        2 * (xy - wz) * _localScale.y, (1 - 2 * (xx + zz)) * _localScale.y, 2 * (yz + wx) * _localScale.y, 0,
        2 * (xz + wy) * _localScale.z, 2 * (yz - wx) * _localScale.z, (1 - 2 * (xx + yy)) * _localScale.z, 0,
        _localPosition.x, _localPosition.y, _localPosition.z, 1};
    if (!_parent) {
        std::copy(local, local + 16, _world);
        _lossyScale = _localScale;
    } else {
        _parent->RefreshMatrix();
        // Whole columns of four, so that the product runs on vector registers; the copies tell
        // the compiler that the parent's cache and this one do not overlap.
        float p[16];
        std::copy(_parent->_world, _parent->_world + 16, p);
        float w[16];
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                w[c * 4 + r] = p[r] * local[c * 4] + p[4 + r] * local[c * 4 + 1] + p[8 + r] * local[c * 4 + 2] +
                               p[12 + r] * local[c * 4 + 3];
            }
        }
        std::copy(w, w + 16, _world);
        _lossyScale = Vector3::Scale(_parent->_lossyScale, _localScale);
    }
    _worldStale = false;
}

void Transform::RecomputeRotation() const {
    if (!_parent) {
        _worldRotation = _localRotation;
    } else {
        Quaternion q = _parent->Rotation() * _localRotation;
        // A product of unit rotations stays unit up to rounding; renormalise only when it drifted
        // (or a local rotation was set unnormalised), which keeps the square root off the chain.
        const float n = Quaternion::Dot(q, q);
        if (std::abs(n - 1.0f) > 1e-5f) q = q.Normalized();
        _worldRotation = q;
    }
    _rotationStale = false;
}

void Transform::SetPosition(Vector3 world) {
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    SetLocalRotation(_parent ? (_parent->Rotation().Inverse() * world).Normalized() : world);
}

void Transform::LookAt(Vector3 worldTarget, Vector3 up) {
    const Vector3 d = worldTarget - Position();
    if (d.SqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    RefreshMatrix();
    const float* m = _world;
    return {m[0] * local.x + m[4] * local.y + m[8] * local.z + m[12],
            m[1] * local.x + m[5] * local.y + m[9] * local.z + m[13],
            m[2] * local.x + m[6] * local.y + m[10] * local.z + m[14]};
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    RefreshMatrix();
    const float* m = _world;
    const Vector3 a0{m[0], m[1], m[2]};
    const Vector3 a1{m[4], m[5], m[6]};
    const Vector3 a2{m[8], m[9], m[10]};
    // Rows of the inverse are the columns' pairwise cross products over the determinant.
    const Vector3 c12 = Vector3::Cross(a1, a2);
    const float det = Vector3::Dot(a0, c12);
    if (!(std::abs(det) > MIN_DETERMINANT)) return InverseTransformPointByChain(world);
    const Vector3 d{world.x - m[12], world.y - m[13], world.z - m[14]};
    return Vector3{Vector3::Dot(c12, d), Vector3::Dot(Vector3::Cross(a2, a0), d), Vector3::Dot(Vector3::Cross(a0, a1), d)} /
           det;
}

Vector3 Transform::InverseTransformPointByChain(Vector3 world) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPointByChain(world) : world;
    const Vector3 unrotated = _localRotation.Inverse() * (inParent - _localPosition);
    return {SafeDiv(unrotated.x, _localScale.x), SafeDiv(unrotated.y, _localScale.y), SafeDiv(unrotated.z, _localScale.z)};
}

void Transform::LocalToWorld(float out[16]) const {
    RefreshMatrix();
    std::copy(_world, _world + 16, out);
}

void Transform::Unlink() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    Unlink();
    OnHierarchyChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    if (parent && (parent == this || parent->IsChildOf(*this))) return;  // would make a cycle
    const Vector3 worldPos = Position();
    const Quaternion worldRot = Rotation();
    const Vector3 worldScale = LossyScale();
    Unlink();
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    OnHierarchyChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const Vector3 ps = parent ? parent->LossyScale() : Vector3::One();
        auto keepDiv = [](float v, float s) { return std::abs(s) > 1e-12f ? v / s : v; };
        SetLocalScale({keepDiv(worldScale.x, ps.x), keepDiv(worldScale.y, ps.y), keepDiv(worldScale.z, ps.z)});
    }
    _gameObject->scene().OnParentChanged(*_gameObject);
}

size_t Transform::SiblingIndex() const {
    if (!_parent) return _gameObject->scene().RootSiblingIndex(*_gameObject);
    const auto& s = _parent->_children;
    return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Sibling order decides drawing and search order only; world values do not depend on it.
void Transform::SetSiblingIndex(size_t index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::min(index, s.size());
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->_children.size() : 0); }

Transform* Transform::Find(std::string_view name) const {
    for (Transform* c : _children) {
        if (c->gameObject().Name() == name) return c;
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
