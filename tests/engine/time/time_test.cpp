/*
 * Checks that game code can read the scene's time but not write it, and that a bad time scale is
 * logged and leaves the current one in force.
 */
#include <limits>
#include <type_traits>

#include "engine/scene/scene.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

namespace {

using testing_support::LogCapture;
using testing_support::SceneFixture;

// Game code gets time to read; only the scene's frame moves it.
static_assert(std::is_same_v<decltype(std::declval<engine::Scene&>().GetTime()), const engine::Time&>);

class TimeScale : public SceneFixture, public ::testing::WithParamInterface<float> {};

TEST_P(TimeScale, AScaleThatIsNotAFiniteNumberOfZeroOrMoreIsRefusedAndTheOldOneKept) {
    LogCapture log(spdlog::level::err);
    scene.Load();
    // A value other than 1 shows that the old scale is kept and not reset to normal speed.
    scene.SetTimeScale(0.5f);
    scene.SetTimeScale(GetParam());
    EXPECT_EQ(scene.GetTime().timeScale, 0.5f);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("time scale"), std::string::npos) << log.Lines()[0];
    AdvanceFrames(2);
    EXPECT_NEAR(scene.GetTime().time, 2 * FRAME * 0.5, 1e-6) << "game time goes on at the kept scale";
}

// NaN needs its own case because it passes a plain "less than zero" test.
INSTANTIATE_TEST_SUITE_P(Bad, TimeScale,
                         ::testing::Values(-1.0f, std::numeric_limits<float>::quiet_NaN(),
                                           std::numeric_limits<float>::infinity()));

}  // namespace
