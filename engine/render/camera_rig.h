#pragma once
// Virtual cameras and the rig that shows one of them. Each virtual camera is a scene object whose
// rotation is the view direction; with a follow target its position is the target's position plus
// a world offset (the view direction stays as set). The rig shows the active camera with the
// highest priority (on a tie, the one most recently enabled or raised) and blends to a new one.
// The rig works without a renderer: game code asks it for rays and the camera forward headless.
#include <vector>

#include "engine/math/ray.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {

class CameraRig;

class VirtualCamera : public Component {
public:
    int priority = 10;
    Ref<GameObject> follow;  // none: the camera stays where its object is
    Vector3 followOffset{};
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 500.0f;

    // Where this camera wants to be now.
    CameraView View() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class CameraRig;
    uint64_t _raisedAt = 0;  // the rig's counter when this camera was enabled or its priority rose
    int _seenPriority = 0;
};

class CameraRig : public SceneSystem {
public:
    // Blends run 0.8 s with a smoothstep ease-in-out (3t^2 - 2t^3): long enough to read as a move,
    // short enough that a 2 s focus has turned before its callback fires at 1.5 s.
    static constexpr float DEFAULT_BLEND_SECONDS = 0.8f;
    static float BlendEase(float t);

    float blendSeconds = DEFAULT_BLEND_SECONDS;

    void AfterLateUpdate(float unscaledDt) override;
    void BeforeUnload() override;

    // Recomputes the live view now (the scene does it once a frame after LateUpdate).
    void Refresh(float unscaledDt = 0.0f);

    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    float Aspect() const { return static_cast<float>(_width) / static_cast<float>(_height); }

    const CameraView& LiveView() const { return _view; }
    VirtualCamera* LiveCamera() const { return _live.Get(); }
    bool IsBlending() const { return _blending; }
    Vector3 Forward() const { return _view.rotation * Vector3::Forward(); }

    // Screen positions are pixels from the bottom left; viewport positions run 0..1.
    Vector2 ScreenToViewport(Vector2 pixels) const;
    Vector2 ViewportToScreen(Vector2 viewport) const;
    Ray ScreenToWorldRay(Vector2 pixels) const;
    // x, y in pixels; z is the depth along the camera's forward axis (negative: behind the camera).
    Vector3 WorldToScreen(Vector3 world) const;
    // The world point at `depth` along the camera's forward axis that shows at `pixels`.
    Vector3 ScreenToWorldPoint(Vector2 pixels, float depth) const;

    // Used by VirtualCamera.
    void Register(VirtualCamera& camera);
    void Unregister(VirtualCamera& camera);

private:
    VirtualCamera* PickBest();
    // The live view's axes and lens, taken once each time the view or the screen changes:
    // balloons, the baker's view and hit tests project hundreds of points a frame, and each
    // would otherwise rotate by the inverse quaternion and take a tangent anew.
    void CacheProjection();
    void RefreshView(VirtualCamera* best, float unscaledDt);

    std::vector<Ref<VirtualCamera>> _cameras;
    Ref<VirtualCamera> _live;
    bool _hasLive = false;
    CameraView _view;
    CameraView _blendFrom;
    float _blendElapsed = 0.0f;
    bool _blending = false;
    uint64_t _counter = 0;
    int _width = 540;
    int _height = 960;
    bool _projectionCached = false;
    Vector3 _axisX{};  // the camera's right, up and forward in the world
    Vector3 _axisY{};
    Vector3 _axisZ{};
    float _tanX = 1.0f;  // half the field of view's tangent, across and up
    float _tanY = 1.0f;
};

}  // namespace engine
