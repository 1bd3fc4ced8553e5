/*
 * Turns a run, walk or idle choice into two animator flags, resolving their ids when first needed
 * and doing nothing while no controller is set.
 */
#include "game_objects/player/human_animation.h"

#include "engine/render/animator.h"

namespace GameObjects {

void HumanAnimation::ResolveIds() {
    if (!controller) return;
    _isRun = controller->ParameterId(IS_RUN);
    _isWalk = controller->ParameterId(IS_WALK);
}

void HumanAnimation::Set(bool run, bool walk) {
    if (!controller) return;
    if (_isRun < 0 || _isWalk < 0) ResolveIds();  // asked before it started
    controller->SetBool(_isRun, run);
    controller->SetBool(_isWalk, walk);
}

}  // namespace GameObjects
