#pragma once
// An item model flying onto a facility's source pile: a hop to its place while it turns upright and
// takes its own size. The model is already a child of the pile's container.
#include <functional>

#include "engine/math/vector.h"

namespace engine {
class Transform;
}

namespace GameObjects {

constexpr float SOURCE_MOTION_SECONDS = 0.15f;
constexpr float SOURCE_JUMP_HEIGHT = 0.5f;

// `duration` 0 places the model at once and calls `onComplete` before returning.
void PlayMotionToSources(engine::Transform& source, engine::Vector3 toLocalPosition, float duration,
                         std::function<void()> onComplete);

}  // namespace GameObjects
