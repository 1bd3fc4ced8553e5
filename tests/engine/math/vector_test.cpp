/*
 * Pins down the handedness and sign rules of rotations and the way vectors and quaternions
 * interpolate. Table cases carry a ready rotation or a pair of directions, and the test bodies
 * apply the operation and compare the result within a tolerance. The later tests turn to opposite
 * directions, whose cross product vanishes, so that the turning axis has to be chosen by rule. The
 * same pairs run through vector Slerp, FromToRotation and quaternion Slerp, which must all turn
 * about the vertical.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/vector.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Compares with an absolute tolerance of 1e-4 per component, so it suits vectors of about unit
// size. The checks are EXPECT, not ASSERT: one call reports each component that is off, labelled
// by its letter.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << "z";
}

struct RotationCase {
    const char* name;
    Quaternion rotation;
    Vector3 input;
    Vector3 expected;
};

class RotationConventions : public ::testing::TestWithParam<RotationCase> {};

TEST_P(RotationConventions, TurnsAsTheConventionsSay) {
    const RotationCase& c = GetParam();
    ExpectNear(c.rotation * c.input, c.expected);
}

// The anchor of the conventions is +90 degrees about +y turning +z into +x; the other axes follow
// the same rule (+y into +z about +x, +x into +y about +z).
INSTANTIATE_TEST_SUITE_P(
    Cases, RotationConventions,
    ::testing::Values(
        RotationCase{"yaw90_forward", Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Forward(), Vector3::Right()},
        RotationCase{"yaw90_right", Quaternion::AngleAxis(90, Vector3::Up()), Vector3::Right(), Vector3::Back()},
        RotationCase{"pitch90_up", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Up(), Vector3::Forward()},
        RotationCase{"pitch90_forward", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Forward(), Vector3::Down()},
        RotationCase{"roll90_up", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Up(), Vector3::Left()},
        RotationCase{"roll90_right", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(), Vector3::Up()},
        RotationCase{"down_axis_minus90", Quaternion::AngleAxis(-90, Vector3::Down()), Vector3::Forward(), Vector3::Right()},
        // Z first, then X, then Y: roll the right vector up, pitch leaves it, yaw leaves +y.
        RotationCase{"euler_zxy_order", Quaternion::Euler(90, 0, 90), Vector3::Right(), Vector3::Forward()},
        RotationCase{"euler_yaw_after_pitch", Quaternion::Euler(90, 90, 0), Vector3::Up(), Vector3::Right()},
        RotationCase{"look_right", Quaternion::LookRotation(Vector3::Right()), Vector3::Forward(), Vector3::Right()},
        RotationCase{"look_down_forward", Quaternion::LookRotation(Vector3{0, -1, 1}), Vector3::Forward(),
                     Vector3{0, -0.70710678f, 0.70710678f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotation, EulerAnglesRoundTrip) {
    // Many Euler triples name one rotation: 300 degrees about an axis is the same turn as -60. The
    // angles read back may therefore differ from those put in, and the test compares the two
    // rotations instead.
    for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{80, 200, 5}, Vector3{300, 45, 170}}) {
        const Quaternion q = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Rotation, SignedAngles) {
    // The third argument is the axis that gives the angle its sign. About +y, the turn from +z to
    // +x is positive, in step with AngleAxis in the cases above.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-3f);
    // Screen angles: counter-clockwise positive.
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {-1, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-3f);
}

TEST(Rotation, SlerpTurnsDirectionsAlongTheArc) {
    ExpectNear(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f), Vector3{0.70710678f, 0, 0.70710678f});
    // Direction and length interpolate separately: half-way between lengths 2 and 4 is 3, and 3 *
    // 0.7071 = 2.1213 on each of x and z. A straight blend of the two vectors would give {2, 0, 1}
    // instead.
    ExpectNear(Vector3::Slerp(Vector3::Forward() * 2, Vector3::Right() * 4, 0.5f), Vector3{2.1213f, 0, 2.1213f});
    const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up()), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45, Vector3::Up())), 0.0f, 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Turning between opposite directions: any great circle joins them, and the one to take is the
// one about the axis closest to +y, so that a facing turned from +z to -z stays on the ground.

struct OppositeCase {
    const char* name;
    Vector3 from;
    Vector3 to;
};
// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as OppositeCase. Failure output then shows the case by name.
void PrintTo(const OppositeCase& c, std::ostream* os) { *os << c.name; }

class OppositeGroundDirections : public ::testing::TestWithParam<OppositeCase> {};

TEST_P(OppositeGroundDirections, SlerpStaysOnTheGroundAndTurnsEvenly) {
    const OppositeCase& c = GetParam();
    const float la = c.from.Magnitude();
    const float lb = c.to.Magnitude();
    for (const float t : {0.1f, 0.25f, 0.5f, 0.75f, 0.9f}) {
        SCOPED_TRACE(t);
        const Vector3 v = Vector3::Slerp(c.from, c.to, t);
        // Exact on purpose: an axis tilted even slightly off the vertical would lift the path and
        // leave something in y.
        EXPECT_EQ(v.y, 0.0f);
        // DifferentLengths runs from 2 to 0.5, so at t = 0.25 the length must be 1.625.
        EXPECT_NEAR(v.Magnitude(), engine::mathf::Lerp(la, lb, t), 1e-5f);
        // NearlyOpposite is about 0.006 degrees short of a half turn, well within the tolerance,
        // so 180 * t serves for all the pairs.
        EXPECT_NEAR(Vector3::Angle(c.from, v), 180.0f * t, 0.05f);
    }
    ExpectNear(Vector3::Slerp(c.from, c.to, 0.0f), c.from);
    ExpectNear(Vector3::Slerp(c.from, c.to, 1.0f), c.to);
}

TEST_P(OppositeGroundDirections, FromToRotationTurnsAboutTheVertical) {
    const OppositeCase& c = GetParam();
    const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
    // A rotation keeps lengths, so both ends are normalised; DifferentLengths could not match
    // otherwise.
    ExpectNear(q * c.from.Normalized(), c.to.Normalized());
    // Mapping one end onto the other is not enough: half a turn about +x also takes +z to -z, but
    // it turns up into down. Only a vertical axis leaves +y where it is.
    ExpectNear(q * Vector3::Up(), Vector3::Up());
}

TEST_P(OppositeGroundDirections, SlerpOfLookRotationsKeepsTheFacingUpright) {
    const OppositeCase& c = GetParam();
    const Quaternion a = Quaternion::LookRotation(c.from);
    const Quaternion b = Quaternion::LookRotation(c.to);
    for (const float t : {0.25f, 0.5f, 0.75f}) {
        SCOPED_TRACE(t);
        const Quaternion q = Quaternion::Slerp(a, b, t);
        EXPECT_NEAR((q * Vector3::Forward()).y, 0.0f, 1e-5f);
        // Forward staying level does not rule out a roll about it, so up is checked as well.
        ExpectNear(q * Vector3::Up(), Vector3::Up());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OppositeGroundDirections,
    ::testing::Values(OppositeCase{"ForwardToBack", Vector3::Forward(), Vector3::Back()},
                      OppositeCase{"RightToLeft", Vector3::Right(), Vector3::Left()},
                      OppositeCase{"Diagonal", Vector3{0.6f, 0, 0.8f}, Vector3{-0.6f, 0, -0.8f}},
                      OppositeCase{"NearlyOpposite", Vector3::Forward(), Vector3{1e-4f, 0, -1}},
                      OppositeCase{"DifferentLengths", Vector3::Forward() * 2.0f, Vector3::Back() * 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rotation, FromToRotationMapsTheOneDirectionOntoTheOther) {
    // The first two pairs lie less than a degree apart, yet differ by 0.003 and about 0.01 in x.
    // That is far above the tolerance of ExpectNear, so returning the identity for nearly equal
    // directions would fail.
    const Vector3 pairs[][2] = {{Vector3::Forward(), Vector3{0.003f, 0, 1}.Normalized()},
                                {Vector3{0, 0.2f, 1}.Normalized(), Vector3{0.01f, 0.2f, 1}.Normalized()},
                                {Vector3::Forward(), Vector3::Right()},
                                {Vector3{1, 2, 3}.Normalized(), Vector3{-3, 1, 0.5f}.Normalized()}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << p[1].x << "," << p[1].y << "," << p[1].z);
        ExpectNear(Quaternion::FromToRotation(p[0], p[1]) * p[0], p[1]);
    }
    EXPECT_LT(Quaternion::Angle(Quaternion::FromToRotation(Vector3::Up(), Vector3::Up()), Quaternion::Identity()), 0.01f);
}

TEST(Rotation, OppositeTiltedDirectionsTurnThroughTheHorizontal) {
    // The axis closest to +y that is perpendicular to a tilted direction is itself tilted, and the
    // half-way direction lies on the ground, perpendicular to both ends.
    const Vector3 from{0, 0.6f, 0.8f};
    // Worked through: +y less its part along `from` is {0, 0.64, -0.48}, which normalises to the
    // axis {0, 0.8, -0.6}. A quarter turn about it takes `from` to {1, 0, 0}, level and
    // perpendicular to both ends.
    const Vector3 half = Vector3::Slerp(from, -from, 0.5f);
    EXPECT_NEAR(half.y, 0.0f, 1e-5f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, from), 0.0f, 1e-5f);
    ExpectNear(Quaternion::FromToRotation(from, -from) * from, -from);
    // Straight up to straight down: no axis is closest to +y; any perpendicular path will do.
    const Vector3 side = Vector3::Slerp(Vector3::Up(), Vector3::Down(), 0.5f);
    EXPECT_NEAR(side.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(side.y, 0.0f, 1e-5f);
    ExpectNear(Quaternion::FromToRotation(Vector3::Up(), Vector3::Down()) * Vector3::Up(), Vector3::Down());
}

}  // namespace
