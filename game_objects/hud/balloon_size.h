#pragma once
// The compact and full size every count balloon shares. The screen layout shows the balloon nearest
// the baker in full and the others compact; this follows its choice, growing or shrinking the
// balloon smoothly and telling the owner, which shows its rows for the size.
#include <functional>

#include "engine/scene/component.h"

namespace GameObjects {

class BalloonPlace;
class SmoothScaler;

class BalloonSize {
public:
    explicit BalloonSize(float shrinkRatio) : _shrinkRatio(shrinkRatio) {}
    // Fetches the scaler and the balloon's place, snaps the balloon to the size the layout gives it
    // now (no animation), and has `changed` called whenever the layout switches it.
    void OnEnable(engine::Component& balloon, std::function<void()> changed);
    // Full when the layout says so; a balloon outside the layout (no place) is always full.
    bool Full() const;

private:
    float _shrinkRatio = 1.0f;
    engine::Ref<SmoothScaler> _smoothScaler;
    engine::Ref<BalloonPlace> _place;
};

}  // namespace GameObjects
