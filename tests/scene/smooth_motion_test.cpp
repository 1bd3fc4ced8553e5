// Physics steps at a fixed 50 Hz whatever the frame rate; what is drawn blends between the last two
// steps. Without the blend a 60 Hz frame without a step shows the baker and the camera standing
// still, one frame in six. The real factory scene, headless, with the frame times a capped window
// hands in.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/camera_rig.h"
#include "support/factory_scene_harness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using testing_support::FactorySceneHarness;

struct FrameRate {
    std::string name;
    float hertz;
};
void PrintTo(const FrameRate& c, std::ostream* os) {
    *os << c.name;
}

class SmoothMotion : public ::testing::TestWithParam<FrameRate> {};

TEST_P(SmoothMotion, TheCameraMovesInEveryFrameOfAWalk) {
    FactorySceneHarness h(1.0f / GetParam().hertz);
    h.StartStage(0);
    const Vector3 start = h.PlayerPosition();
    // A full-speed drag straight up the screen, held: half a second to reach full speed first.
    h.Hold({0.5f, 0.3f}, {0.5f, 0.5f});
    h.AdvanceSeconds(0.5);
    const engine::CameraRig& rig = *h.GetScene().GetSystem<engine::CameraRig>();
    Vector3 last = rig.LiveView().position;
    const int frames = static_cast<int>(GetParam().hertz);  // a second of walking
    for (int i = 0; i < frames; ++i) {
        h.AdvanceFrames(1);
        const Vector3 now = rig.LiveView().position;
        ASSERT_GT((now - last).Magnitude(), 1e-4f) << "frame " << i << " of the walk shows the camera standing";
        last = now;
    }
    // The walk went somewhere, and the baker the game reads stands where the steps put it, which the
    // camera shows less than a step behind.
    const Vector3 player = h.PlayerPosition();
    EXPECT_GT((player - start).Magnitude(), 2.0f);
    const float stepTravel = h.GetPlayerMove().speed * 0.02f;
    const Vector3 follow = last - (player + h.GetGame().mainCamera->followOffset);
    EXPECT_LE(follow.Magnitude(), stepTravel * 1.01f);
}

INSTANTIATE_TEST_SUITE_P(Caps, SmoothMotion,
                         ::testing::Values(FrameRate{"At30", 30.0f}, FrameRate{"At60", 60.0f},
                                           FrameRate{"At144", 144.0f}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
