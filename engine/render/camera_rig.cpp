/*
 * Chooses which virtual camera is shown, blends the view when the choice changes, and converts
 * between screen and world through that view. Cameras enter and leave the rig's list as they are
 * enabled and disabled. Each refresh picks the best camera, updates the view and then caches its
 * axes and tangents, in that order, because WorldToScreen reads the cache together with the view's
 * position. With no active camera the last view stays in use.
 */
#include "engine/render/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "engine/render/render_math.h"

namespace engine {

CameraView VirtualCamera::View() const {
    CameraView view;
    const Transform& t = transform();
    if (GameObject* target = follow.Get()) {
        // The offset is added in world axes, so the camera does not swing round when the target
        // turns.
        view.position = target->transform().Position() + followOffset;
    } else {
        view.position = t.Position();
    }
    view.rotation = t.Rotation();
    view.fieldOfView = fieldOfView;
    view.nearPlane = nearPlane;
    view.farPlane = farPlane;
    return view;
}

void VirtualCamera::OnEnable() {
    if (auto* rig = scene().GetSystem<CameraRig>()) rig->Register(*this);
}

void VirtualCamera::OnDisable() {
    if (auto* rig = scene().GetSystem<CameraRig>()) rig->Unregister(*this);
}

float CameraRig::BlendEase(float t) {
    t = mathf::Clamp01(t);
    // The slope is zero at both ends: 0.25 gives 0.156, 0.5 gives 0.5 and 0.75 gives 0.844.
    return t * t * (3.0f - 2.0f * t);
}

void CameraRig::Register(VirtualCamera& camera) {
    // Stamped before the search for a duplicate, so a camera already listed still counts as the
    // newest without being added twice.
    camera._raisedAt = ++_counter;
    camera._seenPriority = camera.priority;
    for (const Ref<VirtualCamera>& c : _cameras) {
        if (c.Get() == &camera) return;
    }
    _cameras.push_back(Ref<VirtualCamera>(camera));
}

void CameraRig::Unregister(VirtualCamera& camera) {
    // References whose camera is gone are swept out on the same pass.
    std::erase_if(_cameras, [&](const Ref<VirtualCamera>& c) { return c.Get() == &camera || !c; });
}

void CameraRig::BeforeUnload() {
    _cameras.clear();
    _live.Reset();
    // Makes the next camera picked appear at once instead of blending from the unloaded scene's
    // view.
    _hasLive = false;
    _blending = false;
}

void CameraRig::SetScreenSize(int width, int height) {
    // At least one pixel each way, since both sizes are used as divisors.
    _width = std::max(1, width);
    _height = std::max(1, height);
    CacheProjection();
}

void CameraRig::CacheProjection() {
    _axisX = _view.rotation * Vector3{1.0f, 0.0f, 0.0f};
    _axisY = _view.rotation * Vector3{0.0f, 1.0f, 0.0f};
    _axisZ = _view.rotation * Vector3{0.0f, 0.0f, 1.0f};
    _tanY = std::tan(_view.fieldOfView * 0.5f * mathf::DEG2RAD);
    _tanX = _tanY * Aspect();
    _projectionCached = true;
}

VirtualCamera* CameraRig::PickBest() {
    VirtualCamera* best = nullptr;
    for (const Ref<VirtualCamera>& ref : _cameras) {
        VirtualCamera* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // A raised priority counts as a fresh activation, so of two cameras set to the same
        // priority the one set last wins.
        if (c->priority > c->_seenPriority) c->_raisedAt = ++_counter;
        // Lowered priorities are noted too, so a later rise from the lower value counts as a fresh
        // activation.
        c->_seenPriority = c->priority;
        if (!best || c->priority > best->priority || (c->priority == best->priority && c->_raisedAt > best->_raisedAt)) {
            best = c;
        }
    }
    return best;
}

void CameraRig::AfterLateUpdate(float unscaledDt) { Refresh(unscaledDt); }

void CameraRig::Refresh(float unscaledDt) {
    VirtualCamera* best = PickBest();
    if (!best) return;  // nothing to show: keep the last view
    RefreshView(best, unscaledDt);
    CacheProjection();
}

void CameraRig::RefreshView(VirtualCamera* best, float unscaledDt) {
    if (best != _live.Get()) {
        // Asks _hasLive rather than _live, which may no longer resolve if the shown camera was
        // destroyed; the view it left is still a good start for a blend.
        if (_hasLive && blendSeconds > 0.0f) {
            // Start from what is on screen now, which may itself be the middle of a blend.
            _blendFrom = _view;
            _blendElapsed = 0.0f;
            _blending = true;
        } else {
            _blending = false;
        }
        _live = Ref<VirtualCamera>(best);
        _hasLive = true;
    } else if (_blending) {
        _blendElapsed += unscaledDt;
    }

    // Taken anew each frame, so the blend closes in on a camera that is itself moving.
    const CameraView target = best->View();
    // Also ends the blend if blendSeconds was set to zero midway, before it is used as a divisor
    // below.
    if (!_blending || _blendElapsed >= blendSeconds) {
        _blending = false;
        _view = target;
        return;
    }
    // On the frame of the switch this is 0, so the picture does not jump. After 0.2 s of a 0.8 s
    // blend it is 0.156.
    const float t = BlendEase(_blendElapsed / blendSeconds);
    _view.position = Vector3::Lerp(_blendFrom.position, target.position, t);
    _view.rotation = Quaternion::Slerp(_blendFrom.rotation, target.rotation, t);
    _view.fieldOfView = mathf::Lerp(_blendFrom.fieldOfView, target.fieldOfView, t);
    _view.nearPlane = mathf::Lerp(_blendFrom.nearPlane, target.nearPlane, t);
    _view.farPlane = mathf::Lerp(_blendFrom.farPlane, target.farPlane, t);
}

Vector2 CameraRig::ScreenToViewport(Vector2 pixels) const {
    return {pixels.x / static_cast<float>(_width), pixels.y / static_cast<float>(_height)};
}

Vector2 CameraRig::ViewportToScreen(Vector2 viewport) const {
    return {viewport.x * static_cast<float>(_width), viewport.y * static_cast<float>(_height)};
}

Ray CameraRig::ScreenToWorldRay(Vector2 pixels) const { return ViewportToRay(_view, Aspect(), ScreenToViewport(pixels)); }

Vector3 CameraRig::WorldToScreen(Vector3 world) const {
    Vector3 v;
    if (_projectionCached) {
        const Vector3 d = world - _view.position;
        const Vector3 local{Vector3::Dot(_axisX, d), Vector3::Dot(_axisY, d), Vector3::Dot(_axisZ, d)};
        // A point level with the camera has no projection, and the division would blow up, so it
        // is put at the centre. Otherwise, with a 90 degree field of view (tangent 1), a point 5
        // up and 10 ahead lands at 5 / 10 * 0.5 + 0.5 = 0.75 of the height, pixel 720 of 960.
        v = std::fabs(local.z) < 1e-6f ? Vector3{0.5f, 0.5f, local.z}
                                        : Vector3{local.x / (local.z * _tanX) * 0.5f + 0.5f,
                                                  local.y / (local.z * _tanY) * 0.5f + 0.5f, local.z};
    } else {
        v = WorldToViewport(_view, Aspect(), world);
    }
    const Vector2 s = ViewportToScreen({v.x, v.y});
    return {s.x, s.y, v.z};
}

Vector3 CameraRig::ScreenToWorldPoint(Vector2 pixels, float depth) const {
    return ViewportToWorld(_view, Aspect(), ScreenToViewport(pixels), depth);
}

}  // namespace engine
