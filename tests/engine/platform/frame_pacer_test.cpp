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

// A frame clock the pacer cannot hold back (the browser's animation frames) ticks at the display's
// rate, a little unevenly; the ticks that run a frame never outrun the cap, and a display at the cap
// (or a multiple of it) runs every tick (or every n-th).
struct TickCase {
    int cap;
    double hertz;
    double jitter;  // each tick this much early or late in turn, in seconds
    int expected;   // frames run of 120 ticks
};

class FramePacerDue : public ::testing::TestWithParam<TickCase> {};

TEST_P(FramePacerDue, RunsTheTicksTheCapAllows) {
    FramePacer pacer;
    pacer.SetCap(GetParam().cap);
    int frames = 0;
    for (int tick = 0; tick < 120; ++tick) {
        const double now = 5.0 + tick / GetParam().hertz + (tick % 2 ? GetParam().jitter : -GetParam().jitter);
        if (pacer.Due(now)) ++frames;
    }
    EXPECT_EQ(frames, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerDue,
                         ::testing::Values(TickCase{30, 60.0, 0.0, 60}, TickCase{30, 120.0, 0.0, 30},
                                           TickCase{60, 60.0, 0.002, 120}, TickCase{60, 59.9, 0.0, 120},
                                           TickCase{60, 144.0, 0.0, 50}, TickCase{120, 144.0, 0.0, 100},
                                           TickCase{60, 90.0, 0.0, 80}, TickCase{60, 240.0, 0.0, 30},
                                           TickCase{0, 144.0, 0.0, 120}),
                         [](const auto& info) {
                             return "Cap" + std::to_string(info.param.cap) + "At" +
                                    std::to_string(static_cast<int>(info.param.hertz * 10)) + "DeciHertz" +
                                    (info.param.jitter > 0 ? "Uneven" : "");
                         });

TEST(FramePacer, ATickAfterAStallStartsTheScheduleAnewWithoutABurst) {
    FramePacer pacer;
    pacer.SetCap(30);
    EXPECT_TRUE(pacer.Due(0.0));
    EXPECT_TRUE(pacer.Due(2.0)) << "a stalled page runs its next tick";
    EXPECT_FALSE(pacer.Due(2.0 + 1.0 / 60.0)) << "and then keeps the cap, no frames to catch up";
    EXPECT_TRUE(pacer.Due(2.0 + 2.0 / 60.0));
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

// The page under the control steps its window by a fixed time when told: no cap holds those frames,
// as none holds an offscreen run's.
TEST(HostFrameRateCapStepped, AWindowSteppedByAFixedTimeHoldsNoCap) {
    HostOptions options;
    options.mode = HostMode::Window;
    options.fixedFrameTimeInWindow = true;
    options.frameRateCap = 30;
    Host host(options);
    EXPECT_EQ(host.AppliedFrameRateCap(), 0);
    EXPECT_TRUE(host.FrameDue(0.0));
}

INSTANTIATE_TEST_SUITE_P(Modes, HostFrameRateCap,
                         ::testing::Values(CapCase{"Window", HostMode::Window, 30},
                                           CapCase{"Offscreen", HostMode::Offscreen, 0},
                                           CapCase{"Headless", HostMode::Headless, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
