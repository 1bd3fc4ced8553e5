/*
 * Tweens to a uniform scale, killing the previous tween first so that two never compete.
 */
#include "game_objects/view/smooth_scaler.h"

namespace GameObjects {

void SmoothScaler::ScaleTo(float scaleRatio) {
    engine::TweenManager& tweens = engine::Tweens(*this);
    _scaleTween.Kill();
    _scaleTween = tweens.Scale(transform(), engine::Vector3::One() * scaleRatio, DURATION).SetEase(engine::Ease::InOutSine);
}

}  // namespace GameObjects
