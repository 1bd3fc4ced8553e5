// Sequences: placement of steps, order of callbacks, start values and loops.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Vector3;
using tween_test::DT;
using tween_test::Near;

using Journal = std::vector<std::string>;

class Sequences : public tween_test::TweenFixture {
protected:
    Journal journal;
    // Compared exactly in the tests, which works because the frame lengths and step times are sums
    // of powers of two and so have no rounding error.
    std::vector<double> times;  // sequence time of each journal entry, from the first update

    // A float tween that only reports its completion.
    TweenHandle Step(const char* name, float duration) {
        return tweens.Float(0.0f, 1.0f, duration, [](float) {}).OnComplete(Note(name));
    }
    std::function<void()> Note(std::string name) {
        return [this, name = std::move(name)] {
            journal.push_back(name);
            times.push_back(scene.GetTime().time - firstUpdateTime);
        };
    }
    // Game time at the update that starts the sequence, which is one frame length in. Tests must
    // set it before running frames, or the recorded times come out one frame late.
    double firstUpdateTime = 0.0;
};

// A: [0, 0.5]  B joins A: [0, 0.25]  interval: [0.5, 0.75]  cb: 0.75  C: [0.75, 1]
// E joins C: [0.75, 0.875]  D inserted: [0.125, 0.25]  ic inserted: 0.375  sequence: 1
class SequenceOrder : public Sequences, public ::testing::WithParamInterface<float> {};

// B and D both end at 0.25 and come in the order they were added. The sequence's own completion
// comes after C, which ends at the same instant.
TEST_P(SequenceOrder, CallbacksComeInTimeOrderWhateverTheFrameLength) {
    const float dt = GetParam();
    tweens.Sequence()
        .Append(Step("A", 0.5f))
        .Join(Step("B", 0.25f))
        .AppendInterval(0.25f)
        .AppendCallback(Note("cb"))
        .Append(Step("C", 0.25f))
        .Join(Step("E", 0.125f))
        .Insert(0.125f, Step("D", 0.125f))
        .InsertCallback(0.375f, Note("ic"))
        .OnComplete(Note("sequence"));
    firstUpdateTime = dt;
    // One frame to start, enough to cover the one second, and one to spare. With frames of 2 s
    // this gives two, and the second passes every event in a single update, which must still sort
    // them by time.
    Frames(static_cast<int>(1.0f / dt) + 2, dt);
    EXPECT_EQ(journal, (Journal{"B", "D", "ic", "A", "cb", "E", "C", "sequence"}));
    // Longer frames cannot stop at each event: with 0.25 s the callback at 0.375 would be seen at
    // 0.5. The order still holds, the times do not.
    if (dt <= 0.125f) {
        EXPECT_EQ(times, (std::vector<double>{0.25, 0.25, 0.375, 0.5, 0.75, 0.875, 1.0, 1.0}));
    }
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, SequenceOrder, ::testing::Values(0.0625f, 0.125f, 0.25f, 2.0f));

TEST_F(Sequences, AStepReadsItsStartWhenTheSequenceReachesIt) {
    tweens.Sequence()
        .AppendInterval(0.5f)
        .Append(tweens.LocalMove(tr, {4, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(tweens.LocalMove(tr, {4, 4, 0}, 0.5f).SetEase(Ease::Linear));
    Frames(1 + 2);
    tr.SetLocalPosition({2, 0, 0});  // moved by someone else before the step starts
    Frames(1);
    EXPECT_TRUE(Near(tr.LocalPosition(), {2, 0, 0})) << "a step must not play before the sequence reaches it";
    // Now at 0.75 s, halfway through the first move, so x is halfway from 2 to 4. A start read
    // when the tween was made would ignore the move to 2.
    Frames(3);
    EXPECT_TRUE(Near(tr.LocalPosition(), {3, 0, 0}));
    Frames(4);
    // The second step started where the first one ended.
    EXPECT_TRUE(Near(tr.LocalPosition(), {4, 2, 0}));
}

TEST_F(Sequences, AStepAtTheSameInstantReadsTheValueLeftByTheCallbacksBeforeIt) {
    tweens.Sequence()
        .Append(tweens.LocalMove(tr, {1, 0, 0}, 0.25f))
        .AppendCallback([&] {
            // Changes both axes: y shows that the next step starts from 2, and x shows that
            // neither the finished step nor the move in y writes over it.
            tr.SetLocalPosition({5, 2, 0});
        })
        .Append(tweens.LocalMoveY(tr, 4.0f, 0.5f).SetEase(Ease::Linear));
    // At 0.5 s the second step is half done, so y is halfway from 2 to 4.
    Frames(1 + 4);
    EXPECT_TRUE(Near(tr.LocalPosition(), {5, 3, 0}));
}

TEST_F(Sequences, NestedSequencesAndLoopedStepsTakeTheirFullLength) {
    auto inner = tweens.Sequence().Append(Step("inner A", 0.25f)).AppendCallback(Note("inner end"));
    tweens.Sequence()
        .Append(inner)
        .Append(Step("looped", 0.125f).SetLoops(2))
        .Append(Step("B", 0.25f))
        .OnComplete(Note("outer"));
    firstUpdateTime = DT;
    // The looped step takes 2 * 0.125 s, from 0.25 to 0.5, and reports once at the end of its last
    // loop; B then fills 0.5 to 0.75.
    Frames(1 + 6);
    EXPECT_EQ(journal, (Journal{"inner A", "inner end", "looped", "B", "outer"}));
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.25, 0.5, 0.75, 0.75}));
}

TEST_F(Sequences, AnInsertPastTheEndLengthensTheSequenceAndAJoinFollowsIt) {
    tweens.Sequence()
        .Append(Step("A", 0.25f))
        .Insert(0.5f, Step("B", 0.25f))
        .Join(Step("C", 0.125f))
        .OnComplete(Note("sequence"));
    firstUpdateTime = DT;
    Frames(1 + 8);
    EXPECT_EQ(journal, (Journal{"A", "C", "B", "sequence"}));
    EXPECT_EQ(times, (std::vector<double>{0.25, 0.625, 0.75, 0.75}));
}

TEST_F(Sequences, DelayAndLoopsOfASequence) {
    tweens.Sequence()
        .Append(tweens.LocalMoveX(tr, 4.0f, 0.25f).SetEase(Ease::Linear))
        .AppendCallback(Note("loop"))
        .SetDelay(0.25f)
        .SetLoops(2)
        .OnComplete(Note("done"));
    firstUpdateTime = DT;
    tr.SetLocalPosition({2, 0, 0});
    Frames(1 + 1);
    tr.SetLocalPosition({3, 0, 0});  // during the delay: this is the start the step reads
    Frames(2);
    // At 0.375 s the delay is over and the step is half done, from 3 to 4. Had it read its start
    // at the first update, when x was 2, this would be 3.
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 3.5f);
    Frames(4);
    // The delay is served once, before the first loop: the loops end at 0.5 and 0.75. The callback
    // runs in each loop, the completion after the last.
    EXPECT_EQ(journal, (Journal{"loop", "loop", "done"}));
    EXPECT_EQ(times, (std::vector<double>{0.5, 0.75, 0.75}));
}

TEST_F(Sequences, AnEmptySequenceCompletesInItsFirstUpdate) {
    tweens.Sequence().OnComplete(Note("done"));
    Frames(1);
    EXPECT_EQ(journal, Journal{"done"});
}

TEST_F(Sequences, RefusesATweenThatAlreadyPlaysAndStepsAfterItStarted) {
    auto playing = tweens.LocalMoveX(tr, 4.0f, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    auto late = tweens.Sequence().Append(playing).OnComplete(Note("late"));
    Frames(1);
    // Nothing was taken: the sequence was empty and is over, the tween plays on by itself.
    EXPECT_EQ(journal, Journal{"late"});
    EXPECT_FALSE(late.IsActive());
    EXPECT_TRUE(playing.IsActive());
    // One frame of 0.125 s out of a 1 s move to 4, so the attempt to append it neither stopped nor
    // restarted it.
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 0.5f);

    auto started = tweens.Sequence().AppendInterval(1.0f).OnComplete(Note("started"));
    Frames(1);
    // Zero duration makes the refused tween finish in its first update alone, well before the
    // sequence's interval ends at 1 s.
    started.Append(Step("refused", 0.0f));
    Frames(8);
    // The refused tween stays on its own and plays as soon as it can.
    EXPECT_EQ(journal, (Journal{"late", "refused", "started"}));
}

TEST_F(Sequences, ATweenInASequenceDoesNotPlayOnItsOwn) {
    auto step = tweens.LocalMoveX(tr, 4.0f, 0.25f);
    tweens.Sequence().AppendInterval(1.0f).Append(step);
    // Stops at 0.875 s, before the step's turn at 1 s. On its own, the 0.25 s move would long
    // since have reached 4.
    Frames(1 + 7);
    EXPECT_FLOAT_EQ(tr.LocalPosition().x, 0.0f);
    // Steps are not counted separately; the sequence stands for them.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

}  // namespace
