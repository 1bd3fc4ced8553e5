#pragma once
// Where the reveal camera stands so that the whole of what it turns to shows, whatever the screen's
// shape: a fixed offset from a facility's origin frames a wide building well on one screen and cuts
// it on a narrower one, or when the building's origin is not its middle.
#include <span>

#include "engine/math/vector.h"

namespace GameObjects {

struct RevealView {
    engine::Quaternion rotation;  // the camera's, kept: only where it stands changes
    float verticalFovDegrees = 40.0f;
    float aspect = 1.0f;       // width over height
    float minDistance = 0.0f;  // never nearer than this: a small target keeps the usual view
    float margin = 0.9f;       // the share of the screen, across and up, that the target may fill
};

// The offset from `origin` (what the camera follows) that puts the middle of `corners` in the
// middle of the screen, looking along `view.rotation`, far enough back that every corner lies
// inside the margin. No corners: the usual offset, `view.minDistance` back along the view.
engine::Vector3 RevealOffset(std::span<const engine::Vector3> corners, engine::Vector3 origin, const RevealView& view);

}  // namespace GameObjects
