#pragma once
// Keeps the baker in sight: every frame it looks from the camera at a dozen points over the baker's
// body, fades each building standing in the way (OccluderFade) and measures how much of the baker
// the camera sees: points behind a building that has not faded yet, or under a balloon drawn at
// full strength, count as hidden. The balloons themselves fade aside (ScreenLayout).
#include <vector>

#include "engine/scene/component.h"

namespace GameObjects {

class BakerView : public engine::Component {
public:
    // The share (0..1) of the baker not hidden from the camera, as of the last frame.
    float VisibleShare() const { return _visible; }

protected:
    void LateUpdate() override;

private:
    std::vector<bool> _fade;
    float _visible = 1.0f;
};

}  // namespace GameObjects
