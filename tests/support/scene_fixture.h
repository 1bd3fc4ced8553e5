#pragma once
// A headless scene stepped by a fixed frame time, for engine and game tests.
#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/scene/scene.h"

namespace testing_support {

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    engine::Scene scene;

    // One frame, after the last one's save has reached the disk, as a host runs them.
    void Frame(float dt = FRAME) {
        engine::PlayerPrefs::AwaitBackgroundSave();
        scene.Frame(dt);
    }
    void AdvanceFrames(int frames, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    void AdvanceSeconds(double seconds, float dt = FRAME) {
        const double end = scene.GetTime().unscaledTime + seconds - 1e-9;
        while (scene.GetTime().unscaledTime < end) Frame(dt);
    }
};

}  // namespace testing_support
