#pragma once
// An item model flying onto a facility's source pile: a hop to its place while it turns upright and
// takes its own size. The model is already a child of the pile's container.
#include "engine/math/vector.h"
#include "engine/tween/tween_callback.h"

namespace engine {
class Transform;
}

namespace GameObjects {

constexpr float SOURCE_MOTION_SECONDS = 0.15f;
constexpr float SOURCE_JUMP_HEIGHT = 0.5f;

// `duration` 0 places the model at once and calls `onComplete` before returning. The completion
// is kept in the tween itself: a landing that captures its facility, its item and a callback of
// its own allocates nothing.
void PlayMotionToSources(engine::Transform& source, engine::Vector3 toLocalPosition, float duration,
                         engine::TweenCallback onComplete);

}  // namespace GameObjects
