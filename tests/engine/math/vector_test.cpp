#include <gtest/gtest.h>

#include "engine/math/vector.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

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
    for (const Vector3 e : {Vector3{10, 20, 30}, Vector3{80, 200, 5}, Vector3{300, 45, 170}}) {
        const Quaternion q = Quaternion::Euler(e);
        const Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Rotation, SignedAngles) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Right(), Vector3::Up()), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::Forward(), Vector3::Left(), Vector3::Up()), -90.0f, 1e-3f);
    // Screen angles: counter-clockwise positive.
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {-1, 0}), 90.0f, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({0, 1}, {1, 0}), -90.0f, 1e-3f);
}

TEST(Rotation, SlerpTurnsDirectionsAlongTheArc) {
    ExpectNear(Vector3::Slerp(Vector3::Forward(), Vector3::Right(), 0.5f), Vector3{0.70710678f, 0, 0.70710678f});
    ExpectNear(Vector3::Slerp(Vector3::Forward() * 2, Vector3::Right() * 4, 0.5f), Vector3{2.1213f, 0, 2.1213f});
    const Quaternion half = Quaternion::Slerp(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up()), 0.5f);
    EXPECT_NEAR(Quaternion::Angle(half, Quaternion::AngleAxis(45, Vector3::Up())), 0.0f, 0.01f);
}

}  // namespace
