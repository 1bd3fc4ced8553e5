/*
 * Checks the easing functions by value: chosen points on the curves, the exact ends of each ease,
 * the default ease and the refusal of a value outside the enum. Points inside a curve are compared
 * with a small tolerance, while the ends must match to the bit, so that a finished tween lands on
 * its target and not beside it.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using engine::Ease;

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, MatchTheCurveAtKnownPoints) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-6f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

// Expected values come from the closed forms. OutCubic at 0.5 is 1 - 0.5^3 = 0.875, OutQuad at
// 0.25 is 1 - 0.75^2 = 0.4375, and InOutSine at 0.75 is (1 - cos(3pi/4)) / 2, the mirror of its
// value at 0.25.
INSTANTIATE_TEST_SUITE_P(Curves, EaseValues,
                         ::testing::Values(EaseCase{Ease::Linear, 0.25f, 0.25f},           //
                                           EaseCase{Ease::Linear, 0.8f, 0.8f},             //
                                           EaseCase{Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
                                           EaseCase{Ease::InSine, 0.25f, 0.07612047f},     // 1 - cos(pi/8)
                                           EaseCase{Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
                                           EaseCase{Ease::OutSine, 0.25f, 0.38268343f},    // sin(pi/8)
                                           EaseCase{Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
                                           EaseCase{Ease::InOutSine, 0.5f, 0.5f},          //
                                           EaseCase{Ease::InOutSine, 0.75f, 0.85355339f},  //
                                           EaseCase{Ease::InCubic, 0.5f, 0.125f},          //
                                           EaseCase{Ease::InCubic, 0.25f, 0.015625f},      //
                                           EaseCase{Ease::OutCubic, 0.5f, 0.875f},         //
                                           EaseCase{Ease::OutCubic, 0.25f, 0.578125f},     // 1 - 0.75^3
                                           EaseCase{Ease::OutQuad, 0.5f, 0.75f},           //
                                           EaseCase{Ease::OutQuad, 0.25f, 0.4375f},        //
                                           // Progress outside [0, 1] is clamped.
                                           EaseCase{Ease::OutCubic, -0.5f, 0.0f},  //
                                           EaseCase{Ease::InSine, 1.5f, 1.0f}));

class EaseEnds : public ::testing::TestWithParam<int> {};

TEST_P(EaseEnds, StartAtZeroAndEndAtOneExactly) {
    const auto ease = static_cast<Ease>(GetParam());
    EXPECT_EQ(engine::EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(engine::EaseValue(ease, 1.0f), 1.0f);
}

// Range leaves out its upper bound, so this covers 0 up to EASE_COUNT - 1 and relies on the enum's
// values running from zero without gaps.
INSTANTIATE_TEST_SUITE_P(EveryEase, EaseEnds, ::testing::Range(0, engine::EASE_COUNT));

TEST(Ease, DefaultIsOutQuadAndUnknownValuesAreRefused) {
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
    // EASE_COUNT itself is the first value past the last ease, and the progress of 0.5 is valid,
    // so only the ease can be the cause of the exception.
    EXPECT_THROW(engine::EaseValue(static_cast<Ease>(engine::EASE_COUNT), 0.5f), std::out_of_range);
}

}  // namespace
