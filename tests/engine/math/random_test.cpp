#include "engine/math/random.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/math/vector.h"

namespace engine {
namespace {

constexpr int DRAWS = 100000;

TEST(RandomTest, MatchesThePcg32ReferenceSequence) {
    // pcg32_srandom(42, 54) from the reference implementation's demo.
    Random random(42, 54);
    const std::array<uint32_t, 6> expected{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u,
                                           0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
    for (uint32_t e : expected) EXPECT_EQ(random.NextUInt(), e);
}

TEST(RandomTest, ASeedNamesOneSequenceAndReseedingRestartsIt) {
    Random a(7);
    Random b(7);
    Random other(8);
    std::vector<uint32_t> first;
    int same = 0;
    for (int i = 0; i < 100; ++i) {
        const uint32_t v = a.NextUInt();
        first.push_back(v);
        EXPECT_EQ(v, b.NextUInt());
        same += v == other.NextUInt() ? 1 : 0;
    }
    EXPECT_LT(same, 3);
    a.Seed(7);
    for (uint32_t v : first) EXPECT_EQ(a.NextUInt(), v);
    EXPECT_EQ(a.GetSeed(), 7u);
}

struct IntRangeCase {
    int min;
    int max;
};

class RandomIntRange : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRange, StaysInsideTheHalfOpenRangeAndReachesBothEnds) {
    const auto [min, max] = GetParam();
    Random random(3);
    bool sawMin = false;
    bool sawLast = false;
    for (int i = 0; i < DRAWS; ++i) {
        const int v = random.Range(min, max);
        ASSERT_GE(v, min);
        ASSERT_LT(v, max);
        sawMin = sawMin || v == min;
        sawLast = sawLast || v == max - 1;
    }
    if (static_cast<int64_t>(max) - min <= 1000) {
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawLast);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRange,
                         ::testing::Values(IntRangeCase{0, 1}, IntRangeCase{0, 3}, IntRangeCase{-5, 5},
                                           IntRangeCase{10, 13}, IntRangeCase{INT_MIN, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX}));

TEST(RandomTest, AnEmptyOrReversedRangeReturnsItsMinimumAndDrawsNothing) {
    Random random(5);
    Random untouched(5);
    EXPECT_EQ(random.Range(4, 4), 4);
    EXPECT_EQ(random.Range(4, 2), 4);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, 1.0f), 2.5f);
    EXPECT_EQ(random.NextUInt(), untouched.NextUInt());
}

TEST(RandomTest, IntRangeIsUniform) {
    // A plain modulo favours low values whenever the span does not divide 2^32; with a span of
    // 3 * 2^29 the lower two thirds would come up half as often again as the top third.
    Random random(11);
    constexpr int SPAN = 3 << 29;  // 3 * 2^29 fits an int
    std::array<int, 3> thirds{};
    for (int i = 0; i < DRAWS; ++i) ++thirds[static_cast<size_t>(random.Range(0, SPAN) / (SPAN / 3))];
    for (int count : thirds) EXPECT_NEAR(count, DRAWS / 3, DRAWS / 100);

    std::array<int, 10> buckets{};
    for (int i = 0; i < DRAWS; ++i) ++buckets[static_cast<size_t>(random.Range(0, 10))];
    for (int count : buckets) EXPECT_NEAR(count, DRAWS / 10, DRAWS / 100);
}

TEST(RandomTest, FloatRangeStaysInsideAndIsUniform) {
    Random random(13);
    std::array<int, 10> buckets{};
    for (int i = 0; i < DRAWS; ++i) {
        const float v = random.Range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LT(v, 3.0f);
        ++buckets[static_cast<size_t>((v + 2.0f) * 2.0f)];
    }
    for (int count : buckets) EXPECT_NEAR(count, DRAWS / 10, DRAWS / 100);
    // A range so narrow that rounding lands on the top still excludes it.
    const float low = 1.0f;
    const float high = std::nextafter(low, 2.0f);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(random.Range(low, high), low);
}

TEST(RandomTest, RotationsAreUnitAndUniformOverAllRotations) {
    Random random(17);
    std::array<int, 10> zBuckets{};
    double angleSum = 0;
    for (int i = 0; i < DRAWS; ++i) {
        const Quaternion q = random.Rotation();
        ASSERT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // Uniform rotations carry a direction to a point uniform on the sphere, whose height is
        // uniform over [-1, 1] (Archimedes).
        const Vector3 d = q * Vector3::Forward();
        ++zBuckets[static_cast<size_t>(std::min(9.0f, (d.z + 1.0f) * 5.0f))];
        angleSum += Quaternion::Angle(Quaternion::Identity(), q);
    }
    for (int count : zBuckets) EXPECT_NEAR(count, DRAWS / 10, DRAWS / 100);
    // The angle of a uniform rotation has density (1 - cos t) / pi on [0, pi]: mean pi/2 + 2/pi
    // radians, 126.5 degrees. Uniform Euler angles give a different mean.
    EXPECT_NEAR(angleSum / DRAWS, 126.48, 1.0);
}

TEST(RandomTest, PointsInsideTheUnitSphereFillItEvenly) {
    Random random(19);
    int innerHalf = 0;
    std::array<int, 8> octants{};
    for (int i = 0; i < DRAWS; ++i) {
        const Vector3 p = random.InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f);
        // Volume grows with the cube of the radius: an eighth of the points lie within half of it.
        innerHalf += p.Magnitude() < 0.5f ? 1 : 0;
        ++octants[(p.x < 0 ? 1u : 0u) | (p.y < 0 ? 2u : 0u) | (p.z < 0 ? 4u : 0u)];
    }
    EXPECT_NEAR(innerHalf, DRAWS / 8, DRAWS / 100);
    for (int count : octants) EXPECT_NEAR(count, DRAWS / 8, DRAWS / 100);
}

}  // namespace
}  // namespace engine
