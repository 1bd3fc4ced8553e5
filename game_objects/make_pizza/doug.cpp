/*
 * Counts a pass from the trigger or from a jump across the dough between two fixed steps; both
 * lead to CountPass, which resizes the dough and tells the kitchen.
 */
#include "game_objects/make_pizza/doug.h"

#include <algorithm>

#include "core/scene_names.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "game_objects/make_pizza/make_pizza.h"
#include "game_objects/make_pizza/rolling.h"

void Doug::Start() {
    _transform = gameObject();
    _dougScale = transform().LocalScale();
    _lastPinSide = PinSide();
    _rollingSound = engine::Audio::Find("rolling");
}

int Doug::PinSide() const {
    const auto* dough = gameObject().GetComponent<engine::Collider>();
    const auto* pin = rolling ? rolling->gameObject().GetComponent<engine::Collider>() : nullptr;
    if (!dough || !pin || !pin->IsActiveAndEnabled()) return 0;
    // The pin slides along the kitchen's z axis (its rail is not turned).
    const engine::Bounds d = dough->Bounds();
    const engine::Bounds p = pin->Bounds();
    if (p.Max().z < d.Min().z) return -1;
    if (p.Min().z > d.Max().z) return 1;
    return 0;
}

void Doug::FixedUpdate() {
    // Runs before this step's overlap test, with the pin where that test will find it.
    const int side = PinSide();
    // Touching gives side 0, so -1, 0, 1 counts nothing here and leaves the pass to the trigger,
    // while -1 followed by 1 counts one. A missing or disabled pin also gives 0.
    if (side != 0 && _lastPinSide != 0 && side != _lastPinSide) CountPass();
    _lastPinSide = side;
}

void Doug::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Tag() != Tags::ROLLING) return;
    CountPass();
}

void Doug::CountPass() {
    _step += 1;
    engine::Audio::Play(_rollingSound);
    // Changes the stored target, not the scale in mid-tween, so quick passes add up in full: width
    // 5 becomes 6 and 8 stays 8, while thickness 1 becomes 0.5, then 0.25.
    _dougScale.x = std::min(_dougScale.x + WIDTH_GROWTH_PER_PASS, MAX_WIDTH_SCALE);
    _dougScale.z = std::min(_dougScale.z + WIDTH_GROWTH_PER_PASS, MAX_WIDTH_SCALE);
    _dougScale.y *= THICKNESS_FACTOR_PER_PASS;
    if (_transform) engine::Tweens(*this).Scale(_transform->transform(), _dougScale, GROW_SECONDS);
    if (makePizza) makePizza->OnRollingPass(_step);
    // Tested for equality because `_step` keeps rising with later passes, which must not advance
    // the kitchen again.
    if (_step == PASSES_TO_ROLL && makePizza) makePizza->NextStep();
}
