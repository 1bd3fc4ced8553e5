#pragma once
// Keeps the baker in sight: every frame it looks from the camera at a dozen points over the baker's
// body, fades each building standing in the way (OccluderFade) and measures how much of the baker
// the camera sees: points behind a building that has not faded yet, or under a balloon drawn at
// full strength, count as hidden. The balloons themselves fade aside (ScreenLayout).
// What the baker deals with can ask to stay in sight too (the counter and its line while she
// sells): whatever hides those points fades as well, without counting in her own visibility.
#include <array>
#include <vector>

#include "engine/math/vector.h"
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

    static constexpr size_t KEPT_POINTS = 4;
    // Keeps `point` in sight for `seconds` (asked again while it matters: at every physics step
    // in an area, which a fast frame can lack, so a hold bridges the frames between). A point
    // already kept has its hold renewed; past KEPT_POINTS the one ending soonest gives way.
    void KeepInSight(engine::Vector3 point, float seconds = 0.25f);
    // The points kept this frame, for the state document.
    int KeptPointCount() const;
    // The points kept this frame into `points`, their count returned: balloons keep off them.
    int KeptPoints(std::array<engine::Vector3, KEPT_POINTS>& points) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Scene systems, found when enabled: they live as long as the scene.
    const engine::CameraRig* _rig = nullptr;
    ScreenLayout* _layout = nullptr;
    struct KeptPoint {
        engine::Vector3 point{};
        double until = 0.0;  // in scene time
    };
    std::array<KeptPoint, KEPT_POINTS> _kept{};
    std::vector<bool> _fade;
    float _radius = 0.4f;
    float _height = 1.8f;
    float _visible = 1.0f;
};

}  // namespace GameObjects
