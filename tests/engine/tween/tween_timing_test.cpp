// When tweens start, wait, loop and stand still.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::INFINITE_LOOPS;
using engine::Vector3;
using tween_test::DT;
using tween_test::Near;

using Timing = tween_test::TweenFixture;

TEST_F(Timing, ATweenStartsAtTimeZeroInTheFirstUpdateAndEndsAfterItsDuration) {
    int completed = 0;
    auto t = tweens.LocalMoveX(tr, 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The first update plays time zero, so x is still at its start. After it, n frames mean n *
    // 0.125 s, and at 8 units per second x equals n.
    Frames(1);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 0.0f);
    Frames(7);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 7.0f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 8.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(3);
    EXPECT_EQ(completed, 1);
}

// Where in a frame a tween is made decides the update it starts in; the From value shows from
// that update on. LateUpdate runs after the tweens, so it tells which frame that was.
enum class MadeIn { Update, DelayRoutine, LateUpdate };

struct StartCase {
    const char* name;
    MadeIn madeIn;
    int framesLater;
};

class StartPoint : public Timing, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartPoint, DecidesTheFirstFrameThatShowsTheTween) {
    const StartCase& c = GetParam();
    auto& hooks = scene.CreateGameObject("hooks").AddComponent<tween_test::Hooks>();
    int64_t madeFrame = -1;
    std::vector<int64_t> showingFrames;
    auto make = [&] {
        madeFrame = scene.GetTime().frameCount;
        // The box rests at 0 and the target is 8, so x equals 4 just while the tween shows its
        // From value.
        tweens.LocalMove(tr, {8, 0, 0}, 1.0f).From(Vector3(4, 0, 0));
    };
    hooks.onUpdate = [&] {
        if (scene.GetTime().frameCount != 2) return;
        if (c.madeIn == MadeIn::Update) make();
        if (c.madeIn == MadeIn::DelayRoutine) hooks.StartRoutine(DT, make);
    };
    hooks.onLateUpdate = [&] {
        // Making comes before the look at x in the same call, yet x still reads 0 there, because
        // the tweens of this frame have already run.
        if (c.madeIn == MadeIn::LateUpdate && scene.GetTime().frameCount == 2) make();
        if (tr.LocalPosition().x == 4.0f) showingFrames.push_back(scene.GetTime().frameCount);
    };
    Frames(6);
    ASSERT_GE(madeFrame, 2);
    ASSERT_FALSE(showingFrames.empty());
    EXPECT_EQ(showingFrames.front(), madeFrame + c.framesLater);
    EXPECT_EQ(showingFrames.size(), 1u) << "the tween must advance from the frame after it started";
}

INSTANTIATE_TEST_SUITE_P(Frame, StartPoint,
                         ::testing::Values(StartCase{"Update", MadeIn::Update, 0},
                                           StartCase{"DelayRoutine", MadeIn::DelayRoutine, 0},
                                           StartCase{"LateUpdate", MadeIn::LateUpdate, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Timing, ATweenMadeByACallbackStartsInTheSameUpdate) {
    engine::TweenHandle second;
    tweens.LocalMoveX(tr, 1.0f, 0.5f).OnComplete([&] {
        second = tweens.LocalMoveY(tr, 8.0f, 1.0f).From(2.0f).SetEase(Ease::Linear);
    });
    // The first move ends at 0.5 s in the fifth frame, and the second shows its From value of 2 in
    // that same frame. One frame later it has gone an eighth of the way from 2 to 8: 2 + 6 * 0.125
    // = 2.75.
    Frames(1 + 4);
    EXPECT_TRUE(second.IsActive());
    EXPECT_TRUE(Near(tr.LocalPosition(), {1, 2, 0}));
    Frames(1);
    EXPECT_TRUE(Near(tr.LocalPosition(), {1, 2.75f, 0}));
}

TEST_F(Timing, ADelayedTweenReadsItsStartWhenTheDelayIsOver) {
    int completed = 0;
    tweens.LocalMoveX(tr, 8.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(1 + 2);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 0.0f);
    // Moved while the tween still waits, at 0.25 s of its 0.5 s delay. The start is then read as
    // 4, so halfway through the move x is 6; a start read at creation would give 4 there.
    tr.SetLocalPosition({4, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 4.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 6.0f);
    Frames(3);
    EXPECT_EQ(completed, 0);
    Frames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 8.0f);
}

TEST_F(Timing, TimeScaleZeroFreezesTweensAndSequences) {
    int completed = 0;
    int called = 0;
    tweens.LocalMoveX(tr, 8.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    tweens.Sequence().AppendInterval(0.5f).AppendCallback([&] { ++called; });
    Frames(1 + 2);
    // Stopped at 0.25 s, with x at 2 and the sequence halfway through its interval. Both go on
    // from there later: two frames end the interval at 0.5 s and four more end the move at 1 s.
    scene.SetTimeScale(0.0f);
    Frames(20);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 2.0f);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(completed, 0);
    scene.SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(called, 1);
    Frames(4);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 8.0f);
}

TEST_F(Timing, FiniteLoopsRestartFromTheFirstStartAndCompleteOnce) {
    int completed = 0;
    tweens.LocalMoveX(tr, 4.0f, 0.5f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] { ++completed; });
    // Each loop is four frames long. The fifth frame is at 0.5 s and reads 0, not 4. The end value
    // appears when the third loop ends, at 1.5 s in the thirteenth frame, and the fourteenth
    // leaves it there.
    std::vector<float> xs;
    for (int i = 0; i < 14; ++i) {
        Frames(1);
        xs.push_back(tr.LocalPosition().x);
    }
    // A loop boundary shows the next loop's start.
    EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 4, 4}));
    EXPECT_EQ(completed, 1);
}

TEST_F(Timing, AnEndlessLoopDoesNotDriftOverManyLoops) {
    // A frame time floats cannot hold exactly, over a hundred loops.
    constexpr float FRAME = 0.1f;
    tweens.LocalMoveX(tr, 1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(INFINITE_LOOPS);
    Frames(1, FRAME);
    double elapsed = 0.0;
    for (int i = 0; i < 1000; ++i) {
        Frames(1, FRAME);
        elapsed += FRAME;
        const float x = tr.LocalPosition().x;
        // The move covers 1 unit in 1 s, so x is the fractional part of the elapsed time. The 1e-6
        // makes a sum that lands a hair under a whole second count as the next loop's start,
        // giving about 0 instead of about 1.
        const double expected = elapsed - std::floor(elapsed + 1e-6);
        ASSERT_NEAR(x, expected, 1e-4) << "after " << elapsed << " s";
    }
}

TEST_F(Timing, AnEndlessSequenceRepeatsTheSameValuesAtEveryLoop) {
    int loops = 0;
    auto seq = tweens.Sequence()
                   .Append(tweens.LocalMoveX(tr, 1.0f, 0.25f).SetEase(Ease::InOutSine))
                   .Append(tweens.LocalMoveX(tr, -1.0f, 0.25f).SetEase(Ease::InOutSine))
                   .AppendCallback([&] { ++loops; })
                   .SetLoops(INFINITE_LOOPS);
    // Each loop: 0, +0.5 (in-out-sine halfway), +1, 0 (halfway back), then the next loop's start.
    const float cycle[] = {0.0f, 0.5f, 1.0f, 0.0f};
    for (int frame = 0; frame < 400; ++frame) {
        Frames(1);
        ASSERT_NEAR(tr.LocalPosition().x, cycle[frame % 4], 1e-5f) << "frame " << frame;
    }
    // Frame 0 is time zero, so loops end at frames 4, 8 and so on up to 396, which makes 99. The
    // hundredth would end at frame 400, one past the last.
    EXPECT_EQ(loops, 99);
    EXPECT_TRUE(seq.IsActive());
}

}  // namespace
