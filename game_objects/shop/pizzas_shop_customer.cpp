#include "game_objects/shop/pizzas_shop_customer.h"

#include <cmath>
#include <utility>

#include "engine/render/animator.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"

namespace GameObjects {

namespace {
// Shorter than this a walk has no direction to face.
constexpr float MIN_FACING_DISTANCE = 0.01f;
}  // namespace

void PizzasShopCustomer::OnEnable() {
    if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
}

engine::Animator* PizzasShopCustomer::Animator() {
    // A customer is told to walk before it has first been shown, when OnEnable has not run yet.
    if (!_animator) _animator = gameObject().GetComponent<engine::Animator>();
    return _animator.Get();
}

void PizzasShopCustomer::SetFlag(int& id, const char* name, bool value) {
    engine::Animator* animator = Animator();
    if (!animator) return;
    if (id < 0) id = animator->ParameterId(name);
    animator->SetBool(id, value);
}

bool PizzasShopCustomer::Flag(int id, const char* name) const {
    if (!_animator) return false;
    return id >= 0 ? _animator->GetBool(id) : _animator->GetBool(name);
}

void PizzasShopCustomer::SetIsWalking(bool isWalking) {
    SetFlag(_isWalking, IS_WALKING, isWalking);
}
void PizzasShopCustomer::SetIsTalking(bool isTalking) {
    SetFlag(_isTalking, IS_TALKING, isTalking);
}
bool PizzasShopCustomer::IsWalking() const {
    return Flag(_isWalking, IS_WALKING);
}
bool PizzasShopCustomer::IsTalking() const {
    return Flag(_isTalking, IS_TALKING);
}

void PizzasShopCustomer::StopMoving() {
    // A wait is linked to the customer rather than animating it, so both go by the object.
    engine::Tweens(*this).Kill(gameObject());
    _move = {};
}

void PizzasShopCustomer::WalkTo(engine::Vector3 position, float seconds, std::function<void()> onArrival) {
    StopMoving();
    engine::Vector3 way = position - transform().Position();
    way.y = 0.0f;
    if (way.Magnitude() > MIN_FACING_DISTANCE) transform().SetRotation(engine::Quaternion::LookRotation(way));
    auto& tweens = engine::Tweens(*this);
    _move = tweens.Move(transform(), position, seconds).SetEase(engine::Ease::Linear);
    if (onArrival) _move.OnComplete(std::move(onArrival));
}

void PizzasShopCustomer::WaitThen(float seconds, std::function<void()> then) {
    StopMoving();
    auto& tweens = engine::Tweens(*this);
    auto wait = tweens.Sequence().AppendInterval(seconds).SetLink(gameObject());
    if (then) wait.AppendCallback(std::move(then));
    _move = wait;
}

void PizzasShopCustomer::Face(float yawDegrees) {
    transform().SetLocalRotation(engine::Quaternion::Euler(0.0f, yawDegrees, 0.0f));
}

}  // namespace GameObjects
