/*
 * Swings the object about the local position taken in Awake, using an endless two-step tween.
 * Update compares the swinging flag with the process-wide setting and starts or stops the tween
 * when they differ.
 */
#include "game_objects/view/vibrator.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace GameObjects {

namespace {

bool shakeEnabled = true;

}  // namespace

void Vibrator::SetShakeEnabled(bool enabled) {
    shakeEnabled = enabled;
}

bool Vibrator::ShakeEnabled() {
    return shakeEnabled;
}

void Vibrator::OnEnable() {
    if (shakeEnabled) StartSwing();
}

void Vibrator::Update() {
    if (_swinging == shakeEnabled) return;
    if (shakeEnabled) {
        StartSwing();
    } else {
        StopSwing();
    }
}

void Vibrator::OnDisable() {
    StopSwing();
}

void Vibrator::StartSwing() {
    const engine::Vector3 u = engine::Quaternion::AngleAxis(DIRECTION_YAW, engine::Vector3::Up()) * engine::Vector3::Right();
    engine::TweenManager& tweens = engine::Tweens(*this);
    _vibrationTween.Kill();
    engine::Transform& t = transform();
    // Each leg takes half the interval: with the defaults, 0.05 seconds to a point 0.02 from rest
    // on either side.
    const float half = interval * 0.5f;
    _vibrationTween = tweens.Sequence()
                          .Append(tweens.LocalMove(t, _initialPosition + u * (distance * 0.5f), half).SetEase(engine::Ease::InOutSine))
                          .Append(tweens.LocalMove(t, _initialPosition - u * (distance * 0.5f), half).SetEase(engine::Ease::InOutSine))
                          .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Restart);
    _swinging = true;
    if (auto* input = scene().GetSystem<engine::Input>()) input->GetGamepad().Rumble(RUMBLE_STRENGTH, RUMBLE_SECONDS);
}

void Vibrator::StopSwing() {
    // The tween can stop anywhere in the swing, so the rest position is restored after the kill,
    // when nothing moves the object any more.
    _vibrationTween.Kill();
    transform().SetLocalPosition(_initialPosition);
    _swinging = false;
}

}  // namespace GameObjects
