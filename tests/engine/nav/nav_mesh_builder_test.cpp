/*
 * Runs BuildNavMesh on small sets of boxes and checks what comes back: a mesh with an empty error,
 * or a null mesh with an error that says why. Box and Slab turn sizes and poses into the corner
 * lists the builder takes, and a table of bad inputs feeds one parameterised test. The remaining
 * tests build from good input and look at polygon counts or at the raw tile data of two builds.
 */
#include "engine/nav/nav_mesh_builder.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace engine::testing {
namespace {

// The box of centre `c` and size `s`, turned by `r` about its centre. A negative size mirrors it.
NavBox Box(Vector3 c, Vector3 s, Quaternion r = Quaternion::Identity()) {
    NavBox box;
    for (int i = 0; i < 8; ++i) {
        // Bit 0 of the index picks the x side, bit 1 the y side and bit 2 the z side, so corner 5
        // (binary 101) is +x, -y, +z. A negative width gives the same points with the x sides
        // swapped.
        const Vector3 local{(i & 1) ? s.x * 0.5f : -s.x * 0.5f, (i & 2) ? s.y * 0.5f : -s.y * 0.5f,
                            (i & 4) ? s.z * 0.5f : -s.z * 0.5f};
        box.corners[static_cast<size_t>(i)] = c + r * local;
    }
    return box;
}

// A floor slab with its top at y = 0.
NavBox Slab(float width, float depth) {
    return Box({0, -0.5f, 0}, {width, 1, depth});
}

struct FailureCase {
    const char* name;
    std::vector<NavBox> floors;
    std::vector<NavBox> obstacles;
    NavMeshBuildSettings settings;
    const char* reason;  // part of the error message
};

// Starts from the default settings, so a case differs from them just by what its lambda changes.
// The lambda must not capture, or it would not convert to a function pointer.
NavMeshBuildSettings With(void (*change)(NavMeshBuildSettings&)) {
    NavMeshBuildSettings s;
    change(s);
    return s;
}

struct BuildFailure : ::testing::TestWithParam<FailureCase> {};

TEST_P(BuildFailure, GivesNoMeshAndNamesTheReason) {
    const FailureCase& c = GetParam();
    const NavMeshBuildResult result = BuildNavMesh(c.settings, c.floors, c.obstacles);
    EXPECT_EQ(result.mesh, nullptr);
    // Looks for a part of the message, so the words around the reason can change without breaking
    // the case.
    EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
}

// Reaches the corners through Box's arithmetic, whether given as a centre or as a size, because
// sums and products with NaN are NaN.
const float NaN = std::numeric_limits<float>::quiet_NaN();

// The 12 by 12 obstacle overhangs the 10 by 10 slab by 1 on each side, so no rim of floor stays
// open. The last argument makes the case names into test names, which must be unique and valid in
// an identifier.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BuildFailure,
    ::testing::Values(
        FailureCase{"NoFloor", {}, {Box({0, 1, 0}, {2, 2, 2})}, {}, "no walkable floor"},
        FailureCase{"FloorCoveredByAnObstacle", {Slab(10, 10)}, {Box({0, 1, 0}, {12, 2, 12})}, {}, "no walkable area"},
        FailureCase{"FloorNarrowerThanTheAgent", {Slab(0.6f, 0.6f)}, {}, {}, "no walkable area"},
        FailureCase{
            "FloorTooSteep", {Box({0, 0, 0}, {10, 0.5f, 10}, Quaternion::Euler(60, 0, 0))}, {}, {}, "no walkable area"},
        FailureCase{"FloorTooLarge", {Slab(5000, 5000)}, {}, {}, "more than the limit"},
        FailureCase{"NonFiniteFloor", {Box({NaN, 0, 0}, {10, 1, 10})}, {}, {}, "non-finite"},
        FailureCase{"NonFiniteObstacle", {Slab(10, 10)}, {Box({0, 1, 0}, {1, NaN, 1})}, {}, "non-finite"},
        FailureCase{
            "ZeroCellSize", {Slab(10, 10)}, {}, With([](NavMeshBuildSettings& s) { s.cellSize = 0; }), "cell size"},
        FailureCase{"NegativeAgentRadius",
                    {Slab(10, 10)},
                    {},
                    With([](NavMeshBuildSettings& s) { s.agentRadius = -1; }),
                    "agent size"},
        FailureCase{"VerticalSlopeLimit",
                    {Slab(10, 10)},
                    {},
                    With([](NavMeshBuildSettings& s) { s.maxSlopeDegrees = 90; }),
                    "slope limit"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildNavMesh, AFlatFloorWithObstaclesGivesPolygons) {
    const std::vector<NavBox> floors{Slab(20, 20)};
    const std::vector<NavBox> obstacles{Box({0, 1, 0}, {12, 2, 1}),
                                        Box({5, 1, 5}, {2, 2, 2}, Quaternion::Euler(0, 30, 0))};
    const NavMeshBuildResult result = BuildNavMesh({}, floors, obstacles);
    ASSERT_NE(result.mesh, nullptr) << result.error;
    EXPECT_TRUE(result.error.empty());
    // Detour's polygons are convex, so a floor with holes around the wall and the turned block has
    // to be split into several.
    EXPECT_GT(result.polygonCount, 4);
}

// A mirrored transform turns the box's faces inside out; its top is still the walkable one.
TEST(BuildNavMesh, AMirroredFloorIsAsWalkableAsItsOriginal) {
    const NavBox plain = Box({0, -0.5f, 0}, {10, 1, 10});
    const NavBox mirrored = Box({0, -0.5f, 0}, {-10, 1, 10});
    const NavMeshBuildResult a = BuildNavMesh({}, std::vector<NavBox>{plain}, {});
    const NavMeshBuildResult b = BuildNavMesh({}, std::vector<NavBox>{mirrored}, {});
    ASSERT_NE(a.mesh, nullptr) << a.error;
    ASSERT_NE(b.mesh, nullptr) << b.error;
    EXPECT_EQ(a.polygonCount, b.polygonCount);
}

TEST(BuildNavMesh, TheSameBoxesGiveTheSameMeshByteForByte) {
    // The second slab runs from x = 15 to 25 and meets the first at its edge x = 15, both tops
    // level.
    const std::vector<NavBox> floors{Slab(30, 24), Box({20, -0.5f, 0}, {10, 1, 6})};
    std::vector<NavBox> obstacles;
    for (int i = 0; i < 8; ++i)
        obstacles.push_back(Box({-12.0f + 3.0f * i, 1, 4}, {1.5f, 2, 1.5f}, Quaternion::Euler(0, 10.0f * i, 0)));
    const NavMeshBuildResult a = BuildNavMesh({}, floors, obstacles);
    const NavMeshBuildResult b = BuildNavMesh({}, floors, obstacles);
    ASSERT_NE(a.mesh, nullptr) << a.error;
    ASSERT_NE(b.mesh, nullptr) << b.error;
    // The const view selects the public getTile overload; the non-const one is private in Detour.
    const dtMeshTile* ta = static_cast<const dtNavMesh&>(*a.mesh).getTile(0);
    const dtMeshTile* tb = static_cast<const dtNavMesh&>(*b.mesh).getTile(0);
    // Must stop the test on a mismatch, or memcmp could read past the end of the shorter tile.
    ASSERT_EQ(ta->dataSize, tb->dataSize);
    EXPECT_EQ(std::memcmp(ta->data, tb->data, static_cast<size_t>(ta->dataSize)), 0);
}

}  // namespace
}  // namespace engine::testing
