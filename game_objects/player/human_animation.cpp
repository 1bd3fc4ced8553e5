#include "game_objects/player/human_animation.h"

#include "engine/render/animator.h"

namespace GameObjects {

void HumanAnimation::Set(bool run, bool walk) {
    if (!controller) return;
    controller->SetBool(IS_RUN, run);
    controller->SetBool(IS_WALK, walk);
}

}  // namespace GameObjects
