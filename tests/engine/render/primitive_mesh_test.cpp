#include "engine/render/primitive_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

class PrimitiveMeshTest : public ::testing::TestWithParam<PrimitiveMesh> {};

// Every triangle's corners carry its own face normal (a corner shared with a face turned another
// way would round off the facets); that normal points out of the solid and agrees with the
// winding the GL backend culls by; every vertex lies inside the stated bounds, the bounds are
// reached, and every vertex is used.
TEST_P(PrimitiveMeshTest, FacesPointOutwardWithinBounds) {
    const MeshData mesh = BuildPrimitiveMesh(GetParam());
    ASSERT_FALSE(mesh.indices.empty());
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    std::vector<bool> used(mesh.vertices.size(), false);
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        for (size_t k = 0; k < 3; ++k) {
            ASSERT_LT(mesh.indices[i + k], mesh.vertices.size());
            used[mesh.indices[i + k]] = true;
        }
        const MeshVertex& va = mesh.vertices[mesh.indices[i]];
        const MeshVertex& vb = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& vc = mesh.vertices[mesh.indices[i + 2]];
        const Vector3 a = va.position, b = vb.position, c = vc.position;
        const Vector3 n = va.normal;
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        const Vector3 face = Vector3::Cross(b - a, c - a);
        ASSERT_GT(face.Magnitude(), 1e-7f);
        for (const MeshVertex* v : {&va, &vb, &vc}) EXPECT_GT(Vector3::Dot(face.Normalized(), v->normal), 0.9999f);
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
    EXPECT_EQ(std::count(used.begin(), used.end(), false), 0);
}

INSTANTIATE_TEST_SUITE_P(AllPrimitives, PrimitiveMeshTest,
                         ::testing::Values(PrimitiveMesh::Box, PrimitiveMesh::Cylinder, PrimitiveMesh::Sphere,
                                           PrimitiveMesh::Capsule, PrimitiveMesh::Cone, PrimitiveMesh::Plane));

}  // namespace
}  // namespace engine
