#pragma once
// The host's side of a frame, as the window loop does it: forget last frame's edges, feed this
// frame's events, then run the scene frame.
#include <functional>

#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace engine::testing {

constexpr float FRAME = 1.0f / 60.0f;

inline void HostFrame(Scene& scene, Input& input, const std::function<void(Input&)>& events = {}, float dt = FRAME) {
    input.BeginFrame();
    if (events) events(input);
    scene.Frame(dt);
}

}  // namespace engine::testing
