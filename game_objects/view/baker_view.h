#pragma once
// Keeps the baker in sight: every frame it looks from the camera at a dozen points over the baker's
// body, fades each building standing in the way (OccluderFade) and measures how much of the baker
// the camera sees: points behind a building that has not faded yet, or under a balloon drawn at
// full strength, count as hidden. The balloons themselves fade aside (ScreenLayout).
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class CameraRig;
}

namespace GameObjects {

class ScreenLayout;

class BakerView : public engine::Component {
public:
    // The share (0..1) of the baker not hidden from the camera, as of the last frame.
    float VisibleShare() const { return _visible; }
    // The body the camera should see: a standing capsule over the baker's feet.
    float Radius() const { return _radius; }
    float Height() const { return _height; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Scene systems, found when enabled: they live as long as the scene.
    const engine::CameraRig* _rig = nullptr;
    ScreenLayout* _layout = nullptr;
    std::vector<bool> _fade;
    float _radius = 0.4f;
    float _height = 1.8f;
    float _visible = 1.0f;
};

}  // namespace GameObjects
