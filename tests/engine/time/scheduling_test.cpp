/*
 * Drives the scene's clock by hand to pin down when delayed calls, repeating calls, routines and
 * fixed steps run. Each test loads the scene, puts a Counter on an object, schedules lambdas
 * through that component, then moves time with AdvanceFrames, AdvanceSeconds or scene.Frame and
 * looks at what the lambdas recorded. Nothing runs between those calls, so a test can schedule,
 * cancel or destroy at an exact point between two frames. The lambdas capture locals by reference,
 * so those locals have to outlive the last frame the test runs.
 */
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/scene.h"
#include "support/log_capture.h"
#include "support/scene_fixture.h"

namespace {

using testing_support::LogCapture;
using testing_support::SceneFixture;

struct Counter : engine::Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

class Scheduling : public SceneFixture {
protected:
    // The comma expression loads the scene before the object is created, and both happen while the
    // fixture is built, so a test body starts with a live component and no frame run yet.
    Counter& counter = (scene.Load(), scene.CreateGameObject("c").AddComponent<Counter>());
};

TEST_F(Scheduling, DelayZeroRunsOnTheNextFrameNotTheOneThatScheduledIt) {
    AdvanceFrames(1);
    // Starts at -1 so that a call that never ran cannot be mistaken for one that ran on some
    // frame.
    int64_t ranOnFrame = -1;
    const int64_t scheduledOn = scene.GetTime().frameCount;
    counter.Invoke("later", 0.0f, [&] { ranOnFrame = scene.GetTime().frameCount; });
    EXPECT_TRUE(counter.IsInvoking("later"));
    AdvanceFrames(1);
    EXPECT_EQ(ranOnFrame, scheduledOn + 1);
    EXPECT_FALSE(counter.IsInvoking("later"));
}

TEST_F(Scheduling, DelayedCallRunsOnTheFirstFrameAtWhichItsTimeHasPassed) {
    int calls = 0;
    double at = 0;
    counter.StartRoutine(0.8f, [&] {
        ++calls;
        at = scene.GetTime().time;
    });
    AdvanceSeconds(2.0);
    EXPECT_EQ(calls, 1);
    // Half a frame either way is narrower than one frame, so a run that came a whole frame early
    // or late fails.
    EXPECT_NEAR(at, 0.8, FRAME / 2 + 1e-6);
}

TEST_F(Scheduling, RepeatingCallsAndCancel) {
    int calls = 0;
    counter.InvokeRepeating("tick", 1.0f, 1.0f, [&] { ++calls; });
    // The extra 0.05 s keeps rounding in the summed frame times from leaving the third run, due at
    // 3.0 s, just out of reach.
    AdvanceSeconds(3.05);
    EXPECT_EQ(calls, 3);
    counter.CancelInvoke("tick");
    // Without the cancel, the runs due at 4 s and 5 s would fall in this stretch and bring the
    // count to 5.
    AdvanceSeconds(2.0);
    EXPECT_EQ(calls, 3);
}

TEST_F(Scheduling, TimeScaleZeroStopsRoutinesAndFixedSteps) {
    scene.SetTimeScale(0.0f);
    bool ran = false;
    bool zeroDelayRan = false;
    counter.StartRoutine(0.1f, [&] { ran = true; });
    counter.Invoke("now", 0.0f, [&] { zeroDelayRan = true; });
    // A second's worth of frames passes while game time stands still, so neither the delays nor
    // the fixed steps make progress.
    AdvanceSeconds(1.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(zeroDelayRan) << "even a call with no delay waits for game time to move";
    EXPECT_EQ(counter.fixedSteps, 0);
    scene.SetTimeScale(1.0f);
    AdvanceFrames(1);
    EXPECT_TRUE(zeroDelayRan);
}

TEST_F(Scheduling, RoutineIsSkippedWhenItsObjectIsDeactivatedOrDestroyed) {
    auto& other = scene.CreateGameObject("o").AddComponent<Counter>();
    bool deactivatedRan = false;
    bool destroyedRan = false;
    counter.StartRoutine(0.5f, [&] { deactivatedRan = true; });
    other.StartRoutine(0.5f, [&] { destroyedRan = true; });
    // Lets both routines get under way first, so they are dropped in the middle of their wait.
    AdvanceFrames(2);
    counter.gameObject().SetActive(false);
    counter.gameObject().SetActive(true);  // back before the time is up: still cancelled
    scene.Destroy(other.gameObject());
    AdvanceSeconds(1.0);
    EXPECT_FALSE(deactivatedRan);
    EXPECT_FALSE(destroyedRan);
}

// --- repeating calls faster than the frame ---

struct RepeatCase {
    // Becomes the test's name suffix, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    float first;
    float every;
    float frameTime;
    double seconds;
    // About seconds / every, or counted by hand for slow periods: first 0.1 and every 0.25 give
    // runs at 0.1, 0.35, 0.6 and 0.85 within one second, so 4.
    int expectedRuns;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RepeatCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name << ": every " << c.every << " s from " << c.first << " s, frames of " << c.frameTime << " s";
}

// SceneFixture already brings in the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add that base a second time.
class RepeatingCall : public SceneFixture, public ::testing::WithParamInterface<RepeatCase> {};

// Several runs can share one frame and then record the same time. With a 5 ms period and frames of
// 16.7 ms, the first frame owes the runs due at 5, 10 and 15 ms, and all three record about
// 0.0167.
TEST_P(RepeatingCall, RunsAsOftenAsItsPeriodFitsAndEachRunKeepsToItsSchedule) {
    const RepeatCase p = GetParam();
    scene.Load();
    auto& c = scene.CreateGameObject("c").AddComponent<Counter>();
    std::vector<double> runTimes;
    c.InvokeRepeating("tick", p.first, p.every, [&] { runTimes.push_back(scene.GetTime().time); });
    AdvanceSeconds(p.seconds, p.frameTime);

    // One run of slack, because a run due right at the end of the stretch may fall on either side
    // of it through rounding.
    EXPECT_NEAR(static_cast<double>(runTimes.size()), p.expectedRuns, 1.0);
    // Run k belongs to the frame in which game time first reached first + k * every: not earlier,
    // and not a frame late, however many runs share a frame.
    for (size_t k = 0; k < runTimes.size(); ++k) {
        // Worked out from k each time and not by adding up periods, so a scheduler that drifts a
        // little on each run is caught in the long case.
        const double scheduled = p.first + static_cast<double>(k) * p.every;
        EXPECT_GE(runTimes[k] + 1e-5, scheduled) << "run " << k;
        EXPECT_LT(runTimes[k], scheduled + p.frameTime + 1e-5) << "run " << k << " fell behind its schedule";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Periods, RepeatingCall,
    ::testing::Values(RepeatCase{"fiveMsAt60Fps", 0.005f, 0.005f, 1.0f / 60.0f, 1.0, 200},
                      RepeatCase{"fiveMsAt30Fps", 0.005f, 0.005f, 1.0f / 30.0f, 1.0, 200},
                      RepeatCase{"notAMultipleOfTheFrame", 0.0f, 0.0125f, 1.0f / 60.0f, 1.0, 80},
                      RepeatCase{"slowerThanTheFrame", 0.1f, 0.25f, 1.0f / 60.0f, 1.0, 4},
                      RepeatCase{"longRun", 0.0f, 0.007f, 1.0f / 60.0f, 60.0, 8571}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scheduling, AHugeFrameRunsACappedNumberOfTimesThenTheScheduleGoesOnInPhase) {
    LogCapture log;
    int runs = 0;
    counter.InvokeRepeating("tick", 0.001f, 0.001f, [&] { ++runs; });
    scene.Frame(1000.0f);  // owes a million runs
    // Equality shows that the cap is reached and not passed within a single frame.
    EXPECT_EQ(runs, engine::Scheduler::MAX_RUNS_PER_FRAME);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'tick'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("dropped"), std::string::npos) << lines[0];

    runs = 0;
    scene.Frame(0.0105f);  // the dropped runs stay dropped: only this frame's ten
    // Ten or eleven multiples of 1 ms can fall within 10.5 ms, depending on the phase, hence the
    // slack of one.
    EXPECT_NEAR(runs, 10, 1);
    scene.Frame(1000.0f);
    EXPECT_EQ(log.Lines().size(), 1u) << "the backlog is reported once per call, not once a frame";
}

// The scheduler must check after each run whether the call still stands. If it worked out the
// number of owed runs once and looped over them, both counters would reach about seventeen.
TEST_F(Scheduling, ARepeatingCallCanStopItselfOrItsOwnerInTheMiddleOfACatchUp) {
    auto& doomed = scene.CreateGameObject("d").AddComponent<Counter>();
    int selfCancelled = 0;
    int ownerDestroyed = 0;
    counter.InvokeRepeating("tick", 0.0f, 0.001f, [&] {
        if (++selfCancelled == 3) counter.CancelInvoke("tick");
    });
    doomed.InvokeRepeating("tick", 0.0f, 0.001f, [&] {
        // The owner's remaining runs stop right here, within the same frame's catch-up.
        if (++ownerDestroyed == 2) scene.Destroy(doomed.gameObject());
    });
    AdvanceFrames(1);  // owes about seventeen runs each
    EXPECT_EQ(selfCancelled, 3);
    EXPECT_EQ(ownerDestroyed, 2);
    AdvanceFrames(2);
    EXPECT_EQ(selfCancelled, 3);
    EXPECT_EQ(ownerDestroyed, 2);
    EXPECT_FALSE(counter.IsInvoking("tick"));
}

class RefusedPeriod : public SceneFixture, public ::testing::WithParamInterface<float> {};

// A refused call leaves nothing pending and logs a single error that names the call, its object
// and the period.
TEST_P(RefusedPeriod, IsLoggedAndNeverRuns) {
    LogCapture log(spdlog::level::err);
    scene.Load();
    auto& c = scene.CreateGameObject("spinner").AddComponent<Counter>();
    int runs = 0;
    c.InvokeRepeating("spin", 0.0f, GetParam(), [&] { ++runs; });
    EXPECT_FALSE(c.IsInvoking("spin"));
    AdvanceFrames(3);
    EXPECT_EQ(runs, 0);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("'spin'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("'spinner'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("period"), std::string::npos) << lines[0];
}

// A zero or negative period would never move the next due time forward, so a catch-up could not
// end. NaN compares false with every number, so a check for "period <= 0" alone would let it
// through.
INSTANTIATE_TEST_SUITE_P(NotAboveZero, RefusedPeriod,
                         ::testing::Values(0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()));

// --- fixed steps ---

struct FixedStepCase {
    float frameTime;
    int frames;
    // Total time divided by a fixed step of 0.02 s. Four frames of 0.05 s make 0.2 s, so 10 steps,
    // run as 2, 3, 2, 3 because the remainder carries over; frames of 0.01 s give a step every
    // second frame. The single 1 s frame owes 50 and is held to the cap.
    int expectedSteps;
};

class FixedSteps : public SceneFixture, public ::testing::WithParamInterface<FixedStepCase> {};

TEST_P(FixedSteps, CountFollowsAccumulatedTime) {
    scene.Load();
    auto& c = scene.CreateGameObject("c").AddComponent<Counter>();
    const FixedStepCase p = GetParam();
    AdvanceFrames(p.frames, p.frameTime);
    EXPECT_EQ(c.fixedSteps, p.expectedSteps) << "frame time " << p.frameTime;
}

// The first frame runs Start before fixed steps, so a component created before it sees all steps.
INSTANTIATE_TEST_SUITE_P(Cases, FixedSteps,
                         ::testing::Values(FixedStepCase{1.0f / 60.0f, 60, 50},  // 1 s
                                           FixedStepCase{0.02f, 10, 10},
                                           FixedStepCase{0.05f, 4, 10},
                                           FixedStepCase{0.01f, 10, 5},
                                           FixedStepCase{1.0f, 1, engine::Time::MAX_FIXED_STEPS_PER_FRAME}));

}  // namespace
