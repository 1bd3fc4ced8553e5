/*
 * Checks when delayed calls, repeating calls and fixed steps run as game time advances. Most tests
 * schedule a callback on a component of a loaded scene, advance frames or seconds, and look at
 * what the callback recorded. The last group counts the fixed steps that different frame times add
 * up to.
 */
#include "engine/scene/scene.h"
#include "support/scene_fixture.h"

namespace {

using testing_support::SceneFixture;

struct Counter : engine::Component {
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};

class Scheduling : public SceneFixture {
protected:
    // The comma operator loads the scene before the object is created, so the component is already
    // in play when a test body starts.
    Counter& counter = (scene.Load(), scene.CreateGameObject("c").AddComponent<Counter>());
};

TEST_F(Scheduling, DelayZeroRunsOnTheNextFrameNotTheOneThatScheduledIt) {
    AdvanceFrames(1);
    int64_t ranOnFrame = -1;
    const int64_t scheduledOn = scene.GetTime().frameCount;
    counter.Invoke("later", 0.0f, [&] { ranOnFrame = scene.GetTime().frameCount; });
    EXPECT_TRUE(counter.IsInvoking("later"));
    AdvanceFrames(1);
    // Exactly one frame later: running inside Invoke would give scheduledOn itself, and waiting
    // too long would leave -1.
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
    // Half a frame of tolerance allows for rounding but not for a call made a whole frame late.
    EXPECT_NEAR(at, 0.8, FRAME / 2 + 1e-6);
}

TEST_F(Scheduling, RepeatingCallsAndCancel) {
    int calls = 0;
    counter.InvokeRepeating("tick", 1.0f, 1.0f, [&] { ++calls; });
    AdvanceSeconds(3.05);
    // Due at 1, 2 and 3 s; the extra 0.05 s keeps the third call clear of rounding.
    EXPECT_EQ(calls, 3);
    counter.CancelInvoke("tick");
    AdvanceSeconds(2.0);
    // Without the cancel, the calls at 4 and 5 s would have made this 5.
    EXPECT_EQ(calls, 3);
}

TEST_F(Scheduling, TimeScaleZeroStopsRoutinesAndFixedSteps) {
    scene.GetTime().timeScale = 0.0f;
    bool ran = false;
    bool zeroDelayRan = false;
    counter.StartRoutine(0.1f, [&] { ran = true; });
    counter.Invoke("now", 0.0f, [&] { zeroDelayRan = true; });
    AdvanceSeconds(1.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(zeroDelayRan) << "even a call with no delay waits for game time to move";
    EXPECT_EQ(counter.fixedSteps, 0);
    scene.GetTime().timeScale = 1.0f;
    AdvanceFrames(1);
    EXPECT_TRUE(zeroDelayRan);
}

TEST_F(Scheduling, RoutineIsSkippedWhenItsObjectIsDeactivatedOrDestroyed) {
    auto& other = scene.CreateGameObject("o").AddComponent<Counter>();
    bool deactivatedRan = false;
    bool destroyedRan = false;
    counter.StartRoutine(0.5f, [&] { deactivatedRan = true; });
    other.StartRoutine(0.5f, [&] { destroyedRan = true; });
    AdvanceFrames(2);
    counter.gameObject().SetActive(false);
    // Deactivating drops the routine for good; it does not merely pause it.
    counter.gameObject().SetActive(true);  // back before the time is up: still cancelled
    scene.Destroy(other.gameObject());
    AdvanceSeconds(1.0);
    EXPECT_FALSE(deactivatedRan);
    EXPECT_FALSE(destroyedRan);
}

// The cases imply a step of 0.02 s: 4 frames of 0.05 s make 0.2 s and 10 steps, while frames of
// 0.01 s yield a step every other frame. The single 1 s frame is held to the per-frame limit.
struct FixedStepCase {
    float frameTime;
    int frames;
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
