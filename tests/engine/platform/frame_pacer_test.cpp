#include "engine/platform/frame_pacer.h"

#include <gtest/gtest.h>

#include "engine/platform/host.h"

namespace {

using engine::FramePacer;
using engine::Host;
using engine::HostMode;
using engine::HostOptions;

// The pacer's answers for frames that take no time of their own: each waits out the rest of its period.
TEST(FramePacer, HoldsInstantFramesToTheCapFromTheFirstFrameOn) {
    FramePacer pacer;
    pacer.SetCap(60);
    double now = 10.0;
    EXPECT_EQ(pacer.Wait(now), 0.0) << "the first frame starts at once";
    for (int frame = 1; frame <= 120; ++frame) {
        const double wait = pacer.Wait(now);
        EXPECT_NEAR(wait, 1.0 / 60.0, 1e-9) << "frame " << frame;
        now += wait;
    }
    EXPECT_NEAR(now, 12.0, 1e-9) << "120 frames at 60 a second take two seconds";
}

TEST(FramePacer, LateSleepsDoNotLowerTheRate) {
    FramePacer pacer;
    pacer.SetCap(30);
    double now = 0.0;
    (void)pacer.Wait(now);
    for (int frame = 1; frame <= 30; ++frame) {
        now += pacer.Wait(now) + 0.002;  // every sleep wakes 2 ms late
    }
    EXPECT_NEAR(now, 1.0 + 0.002, 1e-9) << "the schedule keeps its slots; lateness does not add up";
}

TEST(FramePacer, AFrameLaterThanAWholePeriodStartsTheScheduleAnewWithoutABurst) {
    FramePacer pacer;
    pacer.SetCap(60);
    (void)pacer.Wait(0.0);
    EXPECT_EQ(pacer.Wait(0.5), 0.0) << "late: at once";
    EXPECT_NEAR(pacer.Wait(0.5), 1.0 / 60.0, 1e-9) << "then a full period, not frames to catch up";
}

TEST(FramePacer, NoCapNeverWaits) {
    FramePacer pacer;
    for (int cap : {0, -30}) {
        pacer.SetCap(cap);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(pacer.Wait(1.0), 0.0) << "cap " << cap;
        EXPECT_EQ(pacer.Cap(), 0);
    }
}

struct CapCase {
    const char* name;
    HostMode mode;
    int applied;
};

void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

// A window is held to the player's cap; offscreen and headless runs step a fixed time per frame
// and must run as fast as they can, so they hold no cap whatever is asked.
class HostFrameRateCap : public ::testing::TestWithParam<CapCase> {};

TEST_P(HostFrameRateCap, AppliesOnlyToAWindow) {
    HostOptions options;
    options.mode = GetParam().mode;
    options.frameRateCap = 30;
    Host host(options);
    EXPECT_EQ(host.AppliedFrameRateCap(), GetParam().applied);
    host.SetFrameRateCap(120);
    EXPECT_EQ(host.AppliedFrameRateCap(), GetParam().applied ? 120 : 0);
    EXPECT_EQ(host.Options().frameRateCap, 120) << "the request is kept";
    host.SetFrameRateCap(0);
    EXPECT_EQ(host.AppliedFrameRateCap(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, HostFrameRateCap,
                         ::testing::Values(CapCase{"Window", HostMode::Window, 30},
                                           CapCase{"Offscreen", HostMode::Offscreen, 0},
                                           CapCase{"Headless", HostMode::Headless, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
