/*
 * Switches a balloon between a small and a full scale. OnEnable has to run first, because it finds
 * the scaler without which Expand and Shrink do nothing.
 */
#include "game_objects/hud/balloon_size.h"

#include "engine/scene/game_object.h"
#include "game_objects/view/smooth_scaler.h"

namespace GameObjects {

void BalloonSize::OnEnable(engine::Component& balloon) {
    _smoothScaler = balloon.gameObject().GetComponent<SmoothScaler>();
    balloon.transform().SetLocalScale(engine::Vector3::One() * _shrinkRatio);
}

void BalloonSize::Expand() {
    if (_smoothScaler) _smoothScaler->ScaleTo(1.0f);
}

void BalloonSize::Shrink() {
    if (_smoothScaler) _smoothScaler->ScaleTo(_shrinkRatio);
}

}  // namespace GameObjects
