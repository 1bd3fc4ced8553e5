#include "game_objects/view/scaling_button.h"

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"

namespace GameObjects {

namespace {
engine::Vector3 ScaleXY(float s) { return {s, s, 1.0f}; }
}  // namespace

bool ScalingButton::IsInteractive() const {
    const auto* button = gameObject().GetComponent<engine::Button>();
    return button && button->interactable;
}

// Once, not in OnEnable: a panel shown again would otherwise stack a listener per opening.
void ScalingButton::Awake() {
    auto* button = gameObject().GetComponent<engine::Button>();
    if (!button) return;
    button->AddListener([self = engine::Ref<ScalingButton>(this)] {
        if (self) engine::Audio::Play(self->_buttonSound);
    });
}

void ScalingButton::OnEnable() {
    if (IsInteractive()) StartScalingMotion();
}

void ScalingButton::SetInteractive(bool isInteractive) {
    if (auto* button = gameObject().GetComponent<engine::Button>()) button->interactable = isInteractive;
    if (isInteractive) {
        StartScalingMotion();
    } else {
        StopScalingMotion();
    }
}

void ScalingButton::StartScalingMotion() {
    engine::TweenManager& tweens = engine::Tweens(*this);
    _sequence.Kill();
    engine::Transform& t = transform();
    // The scale works about the pivot, and a button placed on an edge has its pivot there: it
    // would grow from that edge. Breathing belongs about the centre, where the button stays.
    if (auto* rect = gameObject().GetComponent<engine::RectTransform>()) rect->SetPivotInPlace({0.5f, 0.5f});
    // Each step starts from its given value, so a loop never drifts whatever scale it was stopped at.
    const auto step = [&](float from, float to, float duration) {
        return tweens.Scale(t, ScaleXY(to), duration).From(ScaleXY(from)).SetEase(engine::Ease::Linear);
    };
    _sequence = tweens.Sequence()
                    .Append(step(ORIGINAL_SCALE, MAX_SCALE, LOOP_DURATION / 4))
                    .Append(step(MAX_SCALE, MIN_SCALE, LOOP_DURATION / 2))
                    .Append(step(MIN_SCALE, ORIGINAL_SCALE, LOOP_DURATION / 4))
                    .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Restart);
}

void ScalingButton::StopScalingMotion() {
    _sequence.Kill();
    transform().SetLocalScale(engine::Vector3::One());
}

}  // namespace GameObjects
