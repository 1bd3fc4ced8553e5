#pragma once
// One customer character of the shop's queue: its walking and talking, and its single move at a
// time. A customer is sent on one move after another (a place in line, one place up, the counter),
// and a move that is still running when the next is given would fight it for the position and, on
// its late arrival, stop the new walk halfway; so every move first kills the one before.
#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween_handle.h"

namespace engine {
class Animator;
}

namespace GameObjects {

class PizzasShopCustomer : public engine::Component {
public:
    static constexpr const char* IS_WALKING = "Is Walking";
    static constexpr const char* IS_TALKING = "Is Talking";

    void SetIsWalking(bool isWalking);
    void SetIsTalking(bool isTalking);
    bool IsWalking() const;
    bool IsTalking() const;

    // Stops whatever move the customer is on, without its arrival.
    void StopMoving();
    // Walks to `position` in `seconds` at an even pace, facing the way it goes, after stopping the
    // move before; `onArrival` runs when it gets there and never for a move that was replaced.
    void WalkTo(engine::Vector3 position, float seconds, std::function<void()> onArrival);
    // Stands where it is for `seconds`, then runs `then`; a move given meanwhile cancels both.
    void WaitThen(float seconds, std::function<void()> then);
    // Turns to face `yawDegrees` about the vertical axis, in its parent's frame.
    void Face(float yawDegrees);

protected:
    void OnEnable() override;

private:
    engine::Animator* Animator();
    void SetFlag(int& id, const char* name, bool value);
    bool Flag(int id, const char* name) const;

    engine::Ref<engine::Animator> _animator;
    int _isWalking = -1;
    int _isTalking = -1;
    engine::TweenHandle _move;
};

}  // namespace GameObjects
