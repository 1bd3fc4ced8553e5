#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the ordered children.
//
// World values (position, rotation, lossy scale, the local-to-world matrix) are cached and
// recomputed on the first read after this transform or an ancestor changed. The matrix (with the
// lossy scale) and the rotation are refreshed apart, since drawing needs only the matrix. A change
// marks the transform and everything below it stale, but stops at a transform that is already
// wholly stale: refreshing a transform refreshes the same values of its ancestors first, so
// nothing below a stale value can hold that value fresh. Reads are const yet fill the cache, so a
// transform must not be read from two threads at once (the engine is single-threaded).
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

class GameObject;

class alignas(64) Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *_gameObject; }

    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 p) {
        if (p == _localPosition) return;
        _localPosition = p;
        Invalidate();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion q) {
        if (q == _localRotation) return;
        _localRotation = q;
        Invalidate();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 s) {
        if (s == _localScale) return;
        _localScale = s;
        Invalidate();
    }

    Vector3 Position() const {
        RefreshMatrix();
        return {_world[12], _world[13], _world[14]};
    }
    void SetPosition(Vector3 world);
    Quaternion Rotation() const {
        if (_rotationStale) RecomputeRotation();
        return _worldRotation;
    }
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    // The parents' scales multiplied axis by axis: exact without rotated non-uniform scales.
    Vector3 LossyScale() const {
        RefreshMatrix();
        return _lossyScale;
    }

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void LookAt(Vector3 worldTarget, Vector3 up = Vector3::Up());

    Vector3 TransformPoint(Vector3 local) const;
    // @warning with a zero scale on the way to the root the lost axis maps to 0.
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Rotation().Inverse() * world; }
    // Column-major 4x4 local-to-world matrix.
    void LocalToWorld(float out[16]) const;

    // Differs from an earlier value whenever the world values may have changed since then, so a
    // system can tell in one comparison whether an object moved (the physics does, every step).
    // Reading it refreshes the world values: take it together with them.
    uint32_t WorldVersion() const {
        RefreshMatrix();
        if (_rotationStale) RecomputeRotation();
        return _worldVersion;
    }
    // Differs from an earlier value once this transform or an ancestor has had its parent changed.
    uint32_t HierarchyVersion() const { return _hierarchyVersion; }

    Transform* Parent() const { return _parent; }
    // With worldPositionStays the object keeps its world position, rotation and (approximately) scale.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return _children.size(); }
    Transform& GetChild(size_t index) const { return *_children[index]; }
    const std::vector<Transform*>& Children() const { return _children; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsLastSibling();
    // Direct child by name, or null.
    Transform* Find(std::string_view name) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

private:
    friend class Scene;
    void DetachFromParent();
    void Unlink();
    void Invalidate() {
        if (!_worldStale || !_rotationStale) InvalidateSubtree();
    }
    void InvalidateSubtree();
    void OnHierarchyChanged();
    void RefreshMatrix() const {
        if (_worldStale) RecomputeMatrix();
    }
    void RecomputeMatrix() const;
    void RecomputeRotation() const;
    Vector3 InverseTransformPointByChain(Vector3 world) const;

    // Ordered by use: a change walks the flags and the children, a refresh reads the parent
    // link and the locals and writes the cache, the physics compares the versions every step.
    // Aligned so that the hot part of a transform shares no cache line with its object's fields.
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    mutable bool _worldStale = true;     // the matrix and the lossy scale
    mutable bool _rotationStale = true;  // the world rotation
    uint32_t _worldVersion = 0;
    uint32_t _hierarchyVersion = 0;
    Vector3 _localPosition{};
    Quaternion _localRotation{};
    Vector3 _localScale{1, 1, 1};
    alignas(16) mutable float _world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    mutable Vector3 _lossyScale{1, 1, 1};
    mutable Quaternion _worldRotation{};
    GameObject* _gameObject;
};

}  // namespace engine
