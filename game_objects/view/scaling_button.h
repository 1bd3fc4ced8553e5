#pragma once
// Makes a button breathe, about its centre, while it can be pressed, and sound when it is clicked.
#include "engine/audio/audio.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"

namespace GameObjects {

class ScalingButton : public engine::Component {
public:
    static constexpr float LOOP_DURATION = 0.66f;
    static constexpr float ORIGINAL_SCALE = 1.0f;
    static constexpr float MAX_SCALE = 1.025f;
    static constexpr float MIN_SCALE = 0.975f;

    void SetInteractive(bool isInteractive);
    void StartScalingMotion();
    void StopScalingMotion();
    bool IsInteractive() const;

protected:
    void Awake() override;
    void Start() override { _buttonSound = engine::Audio::Find("button"); }
    void OnEnable() override;
    void OnDisable() override { StopScalingMotion(); }

private:
    engine::SequenceHandle _sequence;
    engine::SoundId _buttonSound;
};

}  // namespace GameObjects
