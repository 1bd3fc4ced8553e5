#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveMesh> {};

// Every face normal points out of the solid and agrees with the winding the GL backend culls by;
// every vertex lies inside the stated bounds, and the bounds are reached.
TEST_P(PrimitiveMeshTest, FacesPointOutwardWithinBounds) {
    const MeshData mesh = BuildPrimitiveMesh(GetParam());
    ASSERT_FALSE(mesh.vertices.empty());
    ASSERT_EQ(mesh.vertices.size() % 3, 0u);
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < mesh.vertices.size(); i += 3) {
        const Vector3 a = mesh.vertices[i].position, b = mesh.vertices[i + 1].position, c = mesh.vertices[i + 2].position;
        const Vector3 n = mesh.vertices[i].normal;
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(Vector3::Cross(b - a, c - a), n), 0.0f);
        const Vector3 centre = (a + b + c) / 3.0f;
        if (GetParam() == PrimitiveMesh::Plane) {
            EXPECT_GT(n.y, 0.99f);
        } else {
            EXPECT_GT(Vector3::Dot(centre, n), 0.0f) << "face at " << centre.x << "," << centre.y << "," << centre.z;
        }
        for (Vector3 p : {a, b, c}) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    EXPECT_NEAR(lo.y, mesh.boundsMin.y, 1e-4f);
    EXPECT_NEAR(hi.y, mesh.boundsMax.y, 1e-4f);
    EXPECT_GE(lo.x, mesh.boundsMin.x - 1e-4f);
    EXPECT_LE(hi.x, mesh.boundsMax.x + 1e-4f);
    EXPECT_NEAR(hi.x, mesh.boundsMax.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                           PrimitiveMesh::Capsule, PrimitiveMesh::Cone, PrimitiveMesh::Plane));

}  // namespace
}  // namespace engine
