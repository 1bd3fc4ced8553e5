// What each kind of tween reads and writes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween_fixture.h"

namespace {

using engine::Ease;
using engine::Quaternion;
using engine::TweenHandle;
using engine::TweenManager;
using engine::Vector3;
using tween_test::Near;

// The box sits under a parent at (10, 20, 30) with local position (1, 2, 3), so world and local
// values differ.
class TransformTweens : public tween_test::TweenFixture {
protected:
    engine::GameObject& parent = scene.CreateGameObject("parent");

    TransformTweens() {
        parent.transform().SetLocalPosition({10, 20, 30});
        tr.SetParent(&parent.transform(), false);
        // Set after the parenting, so each test starts with the box at local (1, 2, 3) and world
        // (11, 22, 33).
        tr.SetLocalPosition({1, 2, 3});
    }
};

// ---------------------------------------------------------------------------------------------
// single-axis moves

using AxisMove = TweenHandle (*)(TweenManager&, engine::Transform&, float to);

// Takes the TweenManager method as a template argument and fixes the duration at 1 s, which turns
// each method into a plain function pointer that fits in the case table.
template <TweenHandle (TweenManager::*Move)(engine::Transform&, float, float)>
TweenHandle Over1s(TweenManager& tweens, engine::Transform& target, float to) {
    return (tweens.*Move)(target, to, 1.0f);
}

struct AxisCase {
    const char* name;
    AxisMove move;
    float to;
    // Both expectations are local positions, even for the world moves, whose target is a world
    // coordinate.
    Vector3 localHalfway;
    Vector3 localEnd;
};

class AxisMoves : public TransformTweens, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(AxisMoves, ChangeOnlyTheirAxisInTheirSpace) {
    const AxisCase& c = GetParam();
    c.move(tweens, tr, c.to).SetEase(Ease::Linear);
    Frames(1 + 4);
    EXPECT_TRUE(Near(tr.LocalPosition(), c.localHalfway));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalPosition(), c.localEnd));
}

// MoveX goes from world x 11 to 15, so halfway is 13, which is 3 in local terms, and the end is 5.
// LocalMoveX goes from 1 to 7, so halfway is 4. The other two axes keep their starting values.
INSTANTIATE_TEST_SUITE_P(
    EveryAxis, AxisMoves,
    ::testing::Values(AxisCase{"MoveX", Over1s<&TweenManager::MoveX>, 15.0f, {3, 2, 3}, {5, 2, 3}},
                      AxisCase{"MoveY", Over1s<&TweenManager::MoveY>, 30.0f, {1, 6, 3}, {1, 10, 3}},
                      AxisCase{"MoveZ", Over1s<&TweenManager::MoveZ>, 40.0f, {1, 2, 6.5f}, {1, 2, 10}},
                      AxisCase{"LocalMoveX", Over1s<&TweenManager::LocalMoveX>, 7.0f, {4, 2, 3}, {7, 2, 3}},
                      AxisCase{"LocalMoveY", Over1s<&TweenManager::LocalMoveY>, 7.0f, {1, 4.5f, 3}, {1, 7, 3}},
                      AxisCase{"LocalMoveZ", Over1s<&TweenManager::LocalMoveZ>, 7.0f, {1, 2, 5}, {1, 2, 7}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TransformTweens, TwoAxisMovesOnOneObjectBothHold) {
    tweens.LocalMoveX(tr, 7.0f, 1.0f).SetEase(Ease::Linear);
    tweens.LocalMoveY(tr, 10.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1 + 4);
    // Y has ended at 0.5 s while X is halfway from 1 to 7. If either move wrote back the whole
    // position it had read at its start, it would undo the other one's axis.
    EXPECT_TRUE(Near(tr.LocalPosition(), {4, 10, 3}));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalPosition(), {7, 10, 3}));
}

// ---------------------------------------------------------------------------------------------
// moves, rotations, scales

TEST_F(TransformTweens, MoveReachesTheWorldPointAndLocalMoveTheLocalOne) {
    // The scale makes the two spaces differ by more than an offset. World x 20 is 10 from the
    // parent and so local x 5, while local x 1 lands at world 10 + 2 = 12.
    parent.transform().SetLocalScale({2, 2, 2});
    auto& other = scene.CreateGameObject("other", &parent.transform());
    tweens.Move(tr, {20, 20, 30}, 0.5f);
    tweens.LocalMove(other.transform(), {1, 0, 0}, 0.5f);
    Frames(1 + 4);
    EXPECT_TRUE(Near(tr.Position(), {20, 20, 30}));
    EXPECT_TRUE(Near(tr.LocalPosition(), {5, 0, 0}));
    EXPECT_TRUE(Near(other.transform().Position(), {12, 20, 30}));
}

TEST_F(TransformTweens, TheDefaultEaseIsOutQuad) {
    tr.SetLocalPosition({0, 0, 0});
    tweens.LocalMove(tr, {8, 0, 0}, 1.0f);
    Frames(1 + 4);
    EXPECT_TRUE(Near(tr.LocalPosition(), {6, 0, 0}));  // 0.75 of the way at half time
}

TEST_F(TransformTweens, LocalRotateTurnsInParentSpaceAndRotateInWorldSpace) {
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto& other = scene.CreateGameObject("other", &parent.transform());
    tweens.LocalRotate(tr, Vector3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
    tweens.Rotate(other.transform(), Quaternion::Euler(0, 180, 0), 1.0f).SetEase(Ease::Linear);
    Frames(1 + 4);
    // +45 degrees about +y turns +z halfway to +x.
    EXPECT_TRUE(Near(tr.LocalRotation() * Vector3::Forward(), {0.70710678f, 0, 0.70710678f}));
    // This object starts at world yaw 90, taken from its parent, and goes to 180, so halfway is
    // 135 degrees. At the end, the parent's 90 taken off 180 leaves a local turn of 90.
    EXPECT_TRUE(Near(other.transform().Rotation() * Vector3::Forward(), {0.70710678f, 0, -0.70710678f}));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalRotation() * Vector3::Forward(), {1, 0, 0}));
    EXPECT_TRUE(Near(other.transform().Rotation() * Vector3::Forward(), {0, 0, -1}));
    EXPECT_TRUE(Near(other.transform().LocalRotation() * Vector3::Forward(), {1, 0, 0}));
}

TEST_F(TransformTweens, RotationFromEulerAngles) {
    // Halfway from 30 to 90 is 60 degrees about y, so forward goes from (sin 30, 0, cos 30) to
    // (sin 60, 0, cos 60).
    tweens.LocalRotate(tr, Vector3(0, 90, 0), 1.0f).From(Vector3(0, 30, 0)).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(Near(tr.LocalRotation() * Vector3::Forward(), {0.5f, 0, 0.8660254f}));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalRotation() * Vector3::Forward(), {0.8660254f, 0, 0.5f}));
}

TEST_F(TransformTweens, UniformScaleFromAGivenValue) {
    tr.SetLocalScale({1, 1, 1});
    // The target equals the current scale, so without the From value nothing would move. One float
    // sets all three axes, and halfway from 3.3 to 1 is 2.15.
    tweens.Scale(tr, 1.0f, 1.0f).From(3.3f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(Near(tr.LocalScale(), {3.3f, 3.3f, 3.3f}));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalScale(), {2.15f, 2.15f, 2.15f}));
    Frames(4);
    EXPECT_TRUE(Near(tr.LocalScale(), {1, 1, 1}));
}

TEST_F(TransformTweens, VectorScaleLeavesAnAxisThatDoesNotChange) {
    tweens.Scale(tr, Vector3(1.5f, 2, 1), 0.5f).SetEase(Ease::Linear);
    Frames(1 + 2);
    EXPECT_TRUE(Near(tr.LocalScale(), {1.25f, 1.5f, 1}));
}

TEST_F(TransformTweens, AFromValueOfTheWrongKindIsIgnored) {
    // The move works on a vector, so a single float cannot be its start. The tween still plays,
    // from the current position, which the first frame shows unchanged.
    tweens.LocalMove(tr, {9, 2, 3}, 1.0f).From(100.0f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_TRUE(Near(tr.LocalPosition(), {1, 2, 3}));
}

// ---------------------------------------------------------------------------------------------
// jumps

struct JumpCase {
    int jumps;
    Vector3 from;
    Vector3 to;
    int eighths;  // elapsed time in eighths of the 1 s jump
    Vector3 expected;
};

class Jumps : public tween_test::TweenFixture, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(Jumps, HopAlongAParabolaOfTheGivenHeight) {
    const JumpCase& c = GetParam();
    tr.SetPosition(c.from);
    tweens.Jump(tr, c.to, 2.0f, c.jumps, 1.0f).SetEase(Ease::Linear);
    Frames(1 + c.eighths);
    EXPECT_TRUE(Near(tr.Position(), c.expected)) << c.jumps << " jumps at " << c.eighths << "/8";
}

// The height over the line is 4 * 2 * p * (1 - p), with p the fraction of the current hop. One
// jump at 2/8 has p = 0.25 and is 1.5 up; two jumps at 3/8 are 0.75 through the first hop, again
// 1.5 up. In the sloped case the line's middle is (2, 2, -1) and the peak adds 2 to y.
INSTANTIATE_TEST_SUITE_P(Heights, Jumps,
                         ::testing::Values(JumpCase{1, {0, 0, 0}, {4, 0, 0}, 0, {0, 0, 0}},
                                           JumpCase{1, {0, 0, 0}, {4, 0, 0}, 2, {1, 1.5f, 0}},
                                           JumpCase{1, {0, 0, 0}, {4, 0, 0}, 4, {2, 2, 0}},  // the peak
                                           JumpCase{1, {0, 0, 0}, {4, 0, 0}, 8, {4, 0, 0}},
                                           JumpCase{2, {0, 0, 0}, {4, 0, 0}, 2, {1, 2, 0}},  // first peak
                                           JumpCase{2, {0, 0, 0}, {4, 0, 0}, 3, {1.5f, 1.5f, 0}},
                                           JumpCase{2, {0, 0, 0}, {4, 0, 0}, 4, {2, 0, 0}},  // touches down
                                           JumpCase{2, {0, 0, 0}, {4, 0, 0}, 6, {3, 2, 0}},  // second peak
                                           // The height is over the straight line from start to end.
                                           JumpCase{1, {0, 1, 0}, {4, 3, -2}, 4, {2, 4, -1}}));

TEST_F(TransformTweens, LocalJumpLandsOnTheLocalPoint) {
    // The jump goes from local (1, 2, 3) to the parent's origin. The middle of that line is (0.5,
    // 1, 1.5), and the height of 1 lifts y to 2.
    tweens.LocalJump(tr, {0, 0, 0}, 1.0f, 1, 0.5f).SetEase(Ease::Linear);
    Frames(1 + 2);
    EXPECT_TRUE(Near(tr.LocalPosition(), {0.5f, 2.0f, 1.5f}));  // halfway, 1 above the line
    Frames(2);
    EXPECT_TRUE(Near(tr.LocalPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(tr.Position(), {10, 20, 30}));
}

// ---------------------------------------------------------------------------------------------
// float tweens

TEST_F(TransformTweens, FloatTweenReadsItsStartWhenItStartsPlaying) {
    float value = 0.0f;
    // The value is 0 here but 2 at the first update. Halfway from 2 to 10 is 6; a start read at
    // creation would give 5.
    tweens.Float([&] { return value; }, [&](float v) { value = v; }, 10.0f, 1.0f).SetEase(Ease::Linear);
    value = 2.0f;  // after creation, before the first update
    Frames(1 + 4);
    EXPECT_FLOAT_EQ(value, 6.0f);
}

TEST_F(TransformTweens, FloatTweenFromToReportsEveryFrame) {
    std::vector<float> seen;
    tweens.Float(1.0f, 0.0f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    // Six frames give five values: the updates at 0, 0.125, 0.25, 0.375 and 0.5 s report once
    // each, and the finished tween is silent in the sixth.
    Frames(6);
    EXPECT_EQ(seen, (std::vector<float>{1.0f, 0.75f, 0.5f, 0.25f, 0.0f}));
}

}  // namespace
