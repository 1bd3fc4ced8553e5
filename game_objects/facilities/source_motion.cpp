/*
 * Brings a model to its resting pose in its parent's space, either at once or by tween, and then
 * runs the completion.
 */
#include "game_objects/facilities/source_motion.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_manager.h"

namespace GameObjects {

void PlayMotionToSources(engine::Transform& source, engine::Vector3 toLocalPosition, float duration,
                         engine::TweenCallback onComplete) {
    // Negative durations count as zero. Position, rotation and scale end exactly as the tweens
    // would leave them, so restored and received models look alike.
    if (duration <= 0.0f) {
        source.SetLocalPosition(toLocalPosition);
        source.SetLocalRotation(engine::Quaternion::Identity());
        source.SetLocalScale(engine::Vector3::One());
        if (onComplete) onComplete();
        return;
    }
    auto& tweens = engine::Tweens(source.gameObject().scene());
    // The joined tweens run alongside the hop, so all three finish together after `duration`.
    auto sequence =
        tweens.Sequence()
            .Append(tweens.LocalJump(source, toLocalPosition, SOURCE_JUMP_HEIGHT, 1, duration)
                        .SetEase(engine::Ease::Linear))
            .Join(tweens.Scale(source, engine::Vector3::One(), duration).SetEase(engine::Ease::Linear))
            .Join(tweens.LocalRotate(source, engine::Quaternion::Identity(), duration).SetEase(engine::Ease::Linear));
    if (onComplete) sequence.OnComplete(std::move(onComplete));
}

}  // namespace GameObjects
