/*
 * Checks how the command line, the stored settings and the presence of a display turn into a host
 * plan, without opening any host. The table test sends argument lists through the real parser,
 * passes the options with the result of Stored() to PlanHost and compares the plan field by field.
 * The two tests after it look at stepping, seeding and reading frames back, partly with options
 * set by hand.
 */
#include "app/host_plan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/math/random.h"

namespace {

using app::HostPlan;
using app::Options;
using engine::HostMode;

// Cases fill these by position, so the field order matters. A limit left out is 0, which stands
// for no limit, and fellBack defaults to false.
struct PlanCase {
    std::string name;
    std::vector<std::string> args;
    bool display = true;
    HostMode mode = HostMode::Window;
    int width = 0;
    int height = 0;
    int frames = 0;
    double seconds = 0.0;
    bool fellBack = false;
};

void PrintTo(const PlanCase& c, std::ostream* os) {
    *os << c.name;
}

class HostPlanTable : public ::testing::TestWithParam<PlanCase> {};

// The player left the window at 700 x 1100 and chose a 120 cap.
GameObjects::SettingsValues Stored() {
    // These numbers differ from the fixed 540 x 960 and from the sizes the cases ask for, so the
    // plan's size shows which source won.
    GameObjects::SettingsValues stored;
    stored.windowWidth = 700;
    stored.windowHeight = 1100;
    stored.frameRateCap = 120;
    return stored;
}

TEST_P(HostPlanTable, FollowsTheCommandLineTheStoredSettingsAndTheDisplay) {
    const PlanCase& c = GetParam();
    const auto parsed = app::ParseCommandLine(c.args);
    // The message is read just when the check fails, and then the variant does hold a ParseError.
    ASSERT_TRUE(std::holds_alternative<Options>(parsed)) << std::get<app::ParseError>(parsed).message;
    const HostPlan plan = app::PlanHost(std::get<Options>(parsed), Stored(), c.display);
    EXPECT_EQ(plan.host.mode, c.mode);
    EXPECT_EQ(plan.host.width, c.width);
    EXPECT_EQ(plan.host.height, c.height);
    EXPECT_EQ(plan.host.frames, c.frames);
    EXPECT_DOUBLE_EQ(plan.host.seconds, c.seconds);
    EXPECT_EQ(plan.fellBack, c.fellBack);
    EXPECT_EQ(plan.host.frameRateCap, 120) << "the stored cap; the host ignores it outside a window";
    EXPECT_FLOAT_EQ(plan.host.fixedFrameTime, app::FIXED_FRAME_TIME);
    EXPECT_TRUE(plan.host.audio) << "a headless host opens no device whatever this says";
}

// With no display and no options the plan is headless, marked as a fallback and limited to
// FALLBACK_SECONDS. A given limit replaces that one: --frames 12 leaves seconds at 0. Asking for
// headless is no fallback, so it gets no limit either.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostPlanTable,
    ::testing::Values(
        PlanCase{"WindowOpensAtTheStoredSize", {}, true, HostMode::Window, 700, 1100},
        PlanCase{"WindowSizeOptionWinsOverTheStoredSize", {"--window-size", "1280x720"}, true, HostMode::Window, 1280, 720},
        PlanCase{"OffscreenSizeOptionSizesTheSurface", {"--offscreen", "--offscreen-size", "720x1280"}, true,
                 HostMode::Offscreen, 720, 1280},
        PlanCase{"WindowKeepsItsLimits", {"--frames", "30", "--seconds", "2.5"}, true, HostMode::Window, 700, 1100, 30, 2.5},
        PlanCase{"OffscreenKeepsItsFixedSize", {"--offscreen", "--frames", "5"}, true, HostMode::Offscreen, 540, 960, 5},
        PlanCase{"HeadlessKeepsItsFixedSize", {"--headless", "--seconds", "3"}, false, HostMode::Headless, 540, 960, 0, 3.0},
        PlanCase{"NoDisplayPlaysHeadlessForAMinute", {}, false, HostMode::Headless, 540, 960, 0, app::FALLBACK_SECONDS, true},
        PlanCase{"NoDisplayKeepsAGivenFrameLimit", {"--frames", "12"}, false, HostMode::Headless, 540, 960, 12, 0.0, true},
        PlanCase{"NoDisplayKeepsAGivenTimeLimit", {"--seconds", "4"}, false, HostMode::Headless, 540, 960, 0, 4.0, true},
        PlanCase{"HeadlessAsAskedIsNotAFallback", {"--headless"}, false, HostMode::Headless, 540, 960, 0, 0.0, false}),
    [](const auto& info) { return info.param.name; });

// The browser's page drives a window through the control (the command line refuses that pairing):
// it must step and seed as offscreen does, or the same commands would play a different game.
TEST(HostPlan, AWindowUnderTheControlStepsTheFixedTimeFromTheFixedSeed) {
    Options options;
    options.control = true;
    const HostPlan plan = app::PlanHost(options, Stored(), true);
    EXPECT_EQ(plan.host.mode, HostMode::Window);
    EXPECT_TRUE(plan.host.fixedFrameTimeInWindow);
    // ASSERT leaves the test before an empty optional would be dereferenced below.
    ASSERT_TRUE(plan.host.seed.has_value());
    EXPECT_EQ(*plan.host.seed, engine::Random::DEFAULT_SEED);

    const HostPlan played = app::PlanHost(Options{}, Stored(), true);
    EXPECT_FALSE(played.host.fixedFrameTimeInWindow) << "a window a player plays measures real time";
    EXPECT_FALSE(played.host.seed.has_value());
}

// A window's frames go straight into its back buffer unless something reads them back: then the
// renderer keeps its own framebuffer, or the screenshot would read a buffer the swap has taken.
TEST(HostPlan, AWindowKeepsItsOwnFramebufferOnlyWhenItsFramesAreReadBack) {
    const auto plan = [](std::vector<std::string> args) {
        const auto parsed = app::ParseCommandLine(args);
        // An EXPECT, because the plain return inside ASSERT does not compile in a lambda that
        // returns a value. If parsing failed, std::get would throw and fail the test.
        EXPECT_TRUE(std::holds_alternative<Options>(parsed));
        return app::PlanHost(std::get<Options>(parsed), Stored(), true);
    };
    EXPECT_FALSE(plan({}).host.readsFrames);
    EXPECT_TRUE(plan({"--screenshot", "shot.png"}).host.readsFrames);
    Options controlled;
    controlled.control = true;
    EXPECT_TRUE(app::PlanHost(controlled, Stored(), true).host.readsFrames) << "the page's control takes screenshots";
}

}  // namespace
