#pragma once
// Turns a drag anywhere on the screen into the character's velocity: the drag direction, seen from
// the main camera, at a speed that grows with the drag length up to full speed. Drags are measured
// in screen heights on both axes, so the walk and the knob follow the finger on any screen shape.
// Arrow keys, WASD and a gamepad's stick steer through the same drag: their push (0..1) is a drag of
// that fraction of the full-speed length, so every device walks the same way at the same speeds.
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "game_objects/contract/movement_hold.h"

namespace engine {
class Rigidbody;
class Input;
}  // namespace engine

namespace GameObjects {

class Joystick;

class PlayerMove : public engine::Component, public MovementHold {
public:
    static constexpr float VELOCITY_FOLLOW_BASE = 0.9f;  // per 0.01 s of fixed step
    static constexpr float VELOCITY_FOLLOW_UNIT = 0.01f;

    float speed = 5.0f;              // world units per second; replaced by the grade's speed
    float maxSwipeDistance = 0.12f;  // viewport units at which full speed is reached
    engine::Ref<Joystick> joystick;

    // The wished velocity; zero when nothing steers or when movement is not allowed.
    engine::Vector3 GetMoveVector() const;
    engine::Vector3 GetVelocity() const;
    void SetSpeed(float value) { speed = value; }
    // Blocks movement until every hold is released: a panel, a camera focus and the stage clear
    // may each hold it at once, and the player walks again only when the last one lets go. Not the
    // component switch: updates keep running, so a drag that began while held carries on when
    // movement comes back.
    void HoldMovement() override { ++_movementHolds; }
    // @warning a release without a matching hold is a programmer mistake; it asserts and is ignored.
    void ReleaseMovement() override;
    bool IsMovementEnabled() const { return _movementHolds == 0; }
    bool IsDragging() const { return _dragging; }
    // Keys or a stick steer now, not the pointer.
    bool DeviceSteers() const;

protected:
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    // The pointer in screen heights on both axes, origin bottom left.
    engine::Vector2 DragPosition() const;
    engine::Vector3 MoveVectorOf(engine::Vector2 drag) const;

    engine::Input* _input = nullptr;  // a scene system: it lives as long as the scene
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::GameObject> _camera;
    engine::Vector2 _dragStartMousePosition{};
    engine::Vector2 _mousePosition{};
    bool _dragging = false;
    int _movementHolds = 0;
    engine::Vector3 _forward{0, 0, 1};
};

}  // namespace GameObjects
