#pragma once
// Game time. Game code reads time only from here, through a const reference: the scene advances
// it with the length the host hands to each frame, so a headless run with a fixed frame time
// repeats exactly. The time scale is set through Scene::SetTimeScale.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float DEFAULT_FIXED_DELTA = 0.02f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;

    float deltaTime = 0.0f;          // scaled length of this frame
    float unscaledDeltaTime = 0.0f;  // real length of this frame
    float fixedDeltaTime = DEFAULT_FIXED_DELTA;
    float timeScale = 1.0f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // unscaled seconds since start
    double fixedTime = 0.0;     // scaled time of the last fixed step
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // Inside FixedUpdate the frame's delta is the fixed step, as game code expects.
    float DeltaTime() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace engine
