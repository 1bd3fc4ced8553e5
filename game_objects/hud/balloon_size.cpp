#include "game_objects/hud/balloon_size.h"

#include <utility>

#include "engine/scene/game_object.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/view/smooth_scaler.h"

namespace GameObjects {

void BalloonSize::OnEnable(engine::Component& balloon, std::function<void()> changed) {
    _smoothScaler = balloon.gameObject().GetComponent<SmoothScaler>();
    _place = balloon.gameObject().GetComponent<BalloonPlace>();
    balloon.transform().SetLocalScale(engine::Vector3::One() * (Full() ? 1.0f : _shrinkRatio));
    BalloonPlace* place = _place.Get();
    // Set once: a balloon shown again and again (its rows change with its owner) would allocate a
    // new callback each time. The place and the balloon live and die on one object, so `this`
    // outlives the call.
    if (place && !place->onSizeChange) {
        place->onSizeChange = [this, changed = std::move(changed)](bool full) {
            if (SmoothScaler* scaler = _smoothScaler.Get()) scaler->ScaleTo(full ? 1.0f : _shrinkRatio);
            if (changed) changed();
        };
    }
}

bool BalloonSize::Full() const {
    const BalloonPlace* place = _place.Get();
    return !place || place->Full();
}

}  // namespace GameObjects
