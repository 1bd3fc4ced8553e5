// The walkable way between two points, as a caller draws it: corners round what stands between,
// ends snapped onto the mesh, a short buffer cut, an unreachable end taken to its nearest point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "nav_fixture.h"

namespace engine::testing {
namespace {

float Length(std::span<const Vector3> corners) {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += Vector3::Distance(corners[i - 1], corners[i]);
    return length;
}

// Whether the segment passes through the wall of the room (12 x 1 m across the middle).
bool CrossesWall(Vector3 a, Vector3 b) {
    for (int i = 0; i <= 100; ++i) {
        const Vector3 p = a + (b - a) * (static_cast<float>(i) / 100.0f);
        if (std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f) return true;
    }
    return false;
}

TEST_F(NavScene, FindPathBendsRoundTheWallFromEndToEnd) {
    RoomWithWall();
    scene.Load();
    std::array<Vector3, 16> corners{};
    const size_t count = nav.FindPath({-1, 0, -5}, {1, 0, 5}, corners);
    ASSERT_GE(count, 3u) << "a corner at least, round one end of the wall";
    const std::span<const Vector3> path(corners.data(), count);
    EXPECT_LT(Vector3::Distance(path.front(), {-1, path.front().y, -5}), 0.05f);
    EXPECT_LT(Vector3::Distance(path.back(), {1, path.back().y, 5}), 0.05f);
    for (size_t i = 1; i < count; ++i) EXPECT_FALSE(CrossesWall(path[i - 1], path[i])) << "segment " << i;
    EXPECT_GT(Length(path), 14.0f) << "round the wall, well over the straight 10 m";
    EXPECT_LT(Length(path), 18.0f);
}

TEST_F(NavScene, FindPathCutsALongWayAtTheBufferAndRefusesFarPoints) {
    RoomWithWall();
    scene.Load();
    std::array<Vector3, 2> two{};
    EXPECT_EQ(nav.FindPath({-1, 0, -5}, {1, 0, 5}, two), 2u) << "the start and the first corner";
    EXPECT_FALSE(CrossesWall(two[0], two[1]));
    std::array<Vector3, 8> corners{};
    EXPECT_EQ(nav.FindPath({-1, 0, -5}, {40, 0, 5}, corners), 0u) << "the end is far from the mesh";
    EXPECT_EQ(nav.FindPath({-1, 0, -5}, {1, 0, 5}, std::span<Vector3>()), 0u);
}

TEST_F(NavScene, FindPathToAnUnreachablePointEndsAtTheNearestReachableOne) {
    Floor({8, 1, 8}, {-6, 0, 0});
    Floor({8, 1, 8}, {6, 0, 0});  // across a 4 m gap
    scene.Load();
    std::array<Vector3, 8> corners{};
    const size_t count = nav.FindPath({-6, 0, 0}, {6, 0, 0}, corners);
    ASSERT_GE(count, 2u);
    EXPECT_NEAR(corners[count - 1].x, -2.0f - nav.Settings().agentRadius, 0.3f);
    EXPECT_NEAR(corners[count - 1].z, 0.0f, 0.3f);
}

}  // namespace
}  // namespace engine::testing
