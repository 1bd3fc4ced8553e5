#pragma once
// The small and full size every count balloon shares: small at rest, full while the player stands
// in its owner's area.
#include "engine/scene/component.h"

namespace GameObjects {

class SmoothScaler;

class BalloonSize {
public:
    explicit BalloonSize(float shrinkRatio) : _shrinkRatio(shrinkRatio) {}
    // Fetches the scaler and snaps the balloon to its small size, no animation.
    void OnEnable(engine::Component& balloon);
    void Expand();
    void Shrink();

private:
    float _shrinkRatio = 1.0f;
    engine::Ref<SmoothScaler> _smoothScaler;
};

}  // namespace GameObjects
