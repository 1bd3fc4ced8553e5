#pragma once
// Animates a balloon between its small and full size.
#include "engine/scene/component.h"
#include "engine/tween/tween_manager.h"

namespace GameObjects {

class SmoothScaler : public engine::Component {
public:
    static constexpr float DURATION = 0.2f;
    void ScaleTo(float scaleRatio);

private:
    engine::TweenHandle _scaleTween;
};

}  // namespace GameObjects
