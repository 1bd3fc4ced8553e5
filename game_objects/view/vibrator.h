#pragma once
// Shakes its object while enabled: a quick swing along one horizontal direction, back to rest when
// disabled. Each start of the shaking rumbles a connected gamepad briefly (when rumble is on).
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"

namespace GameObjects {

class Vibrator : public engine::Component {
public:
    static constexpr float DIRECTION_YAW = -20.0f;

    float interval = 0.1f;   // one full swing, there and back
    float distance = 0.04f;  // total travel end to end
    static constexpr float RUMBLE_STRENGTH = 0.4f;
    static constexpr float RUMBLE_SECONDS = 0.15f;

protected:
    void Awake() override { _initialPosition = transform().LocalPosition(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SequenceHandle _vibrationTween;
    engine::Vector3 _initialPosition{};
};

}  // namespace GameObjects
