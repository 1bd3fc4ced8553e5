#include "game_objects/player/player_move.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene.h"
#include "game_objects/player/joystick.h"
#include "game_objects/view/look_at_main_camera.h"

namespace GameObjects {

void PlayerMove::Start() {
    _input = scene().GetSystem<engine::Input>();
    _rigidbody = gameObject().GetComponent<engine::Rigidbody>();
    _camera = scene().Find(LookAtMainCamera::MAIN_CAMERA_NAME);
    if (_camera) {
        engine::Vector3 f = _camera->transform().Forward();
        f.y = 0.0f;
        if (f.SqrMagnitude() > 1e-8f) _forward = f.Normalized();
    }
}

void PlayerMove::ReleaseMovement() {
    assert(_movementHolds > 0 && "ReleaseMovement without a matching HoldMovement");
    if (_movementHolds > 0) --_movementHolds;
}

engine::Vector2 PlayerMove::DragPosition() const {
    // Both axes in screen heights: measured per axis in viewport units, a diagonal drag on a tall
    // screen would walk (and point the knob) well off the finger's direction.
    if (!_input || _input->ScreenHeight() <= 0) return {};
    return _input->MousePosition() / static_cast<float>(_input->ScreenHeight());
}

engine::Vector3 PlayerMove::MoveVectorOf(engine::Vector2 drag) const {
    if (!IsMovementEnabled() || drag.Magnitude() <= 0.0f) return {};
    const float angle = engine::Vector2::SignedAngle({0.0f, 1.0f}, drag);
    const engine::Vector3 direction = engine::Quaternion::AngleAxis(angle, engine::Vector3::Down()) * _forward;
    const float factor = maxSwipeDistance > 0.0f ? std::min(1.0f, drag.Magnitude() / maxSwipeDistance) : 1.0f;
    return direction * (factor * speed);
}

bool PlayerMove::DeviceSteers() const { return _input && _input->ActiveDevice() != engine::InputDevice::Pointer; }

engine::Vector3 PlayerMove::GetMoveVector() const {
    // Keys and the stick stand for a drag of their push's length: a full push is a full drag, so
    // every device walks at the same speeds. The pointer's drag is sampled at the fixed step, the
    // devices' push is read as it is now; both change only between frames.
    if (DeviceSteers()) return MoveVectorOf(_input->DeviceSteering() * maxSwipeDistance);
    if (!_dragging) return {};
    return MoveVectorOf(_mousePosition - _dragStartMousePosition);
}

engine::Vector3 PlayerMove::GetVelocity() const {
    return _rigidbody ? _rigidbody->velocity() : engine::Vector3{};
}

void PlayerMove::Update() {
    engine::Input* input = _input;
    if (!input) return;
    if (input->GetMouseButtonDown(0)) {
        _dragging = true;
        _dragStartMousePosition = _mousePosition = DragPosition();
        if (joystick) {
            joystick->SetVisible(true);
            joystick->SetOuterPosition(input->MouseViewportPosition());
        }
    }
    if (input->GetMouseButtonUp(0)) _dragging = false;
    if (joystick) {
        // The ring belongs to the finger: while keys or a stick steer it would show a drag that
        // is not there; it comes back with the next drag.
        joystick->SetVisible(_dragging && !DeviceSteers() && IsMovementEnabled());
        // The knob follows the finger on every rendered frame; the walk samples it at the fixed step.
        const engine::Vector2 drag = (_dragging ? DragPosition() : _mousePosition) - _dragStartMousePosition;
        const float fraction = speed > 0.0f && _dragging ? MoveVectorOf(drag).Magnitude() / speed : 0.0f;
        joystick->SetInnerPosition(drag.Normalized() * fraction);
    }
}

void PlayerMove::FixedUpdate() {
    if (_input && _input->GetMouseButton(0)) _mousePosition = DragPosition();
    if (!_rigidbody) return;
    const float dt = time().fixedDeltaTime;
    const float k = std::clamp(std::pow(VELOCITY_FOLLOW_BASE, dt / VELOCITY_FOLLOW_UNIT), 0.0f, 1.0f);
    const engine::Vector3 m = GetMoveVector();
    const engine::Vector3 v = _rigidbody->velocity();
    _rigidbody->SetVelocity(m + (v - m) * k);
}

}  // namespace GameObjects
