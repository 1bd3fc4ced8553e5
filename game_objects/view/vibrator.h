#pragma once
// Shakes its object while enabled: a quick swing along one horizontal direction, back to rest when
// disabled. The player's "shake" setting switches every vibrator at once: while it is off an
// enabled vibrator rests where it was placed, and it swings again as soon as shake is back on. Each start of
// the swing rumbles a connected gamepad briefly (when rumble is on).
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

    // The player's setting, for the whole process; on by default.
    static void SetShakeEnabled(bool enabled);
    static bool ShakeEnabled();
    bool IsSwinging() const { return _swinging; }

protected:
    void Awake() override { _initialPosition = transform().LocalPosition(); }
    void OnEnable() override;
    // Follows the setting: a change reaches every vibrator on the next frame.
    void Update() override;
    void OnDisable() override;

private:
    void StartSwing();
    void StopSwing();

    engine::SequenceHandle _vibrationTween;
    engine::Vector3 _initialPosition{};
    bool _swinging = false;
};

}  // namespace GameObjects
