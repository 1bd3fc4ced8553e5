#pragma once
// The primitive meshes, generated in code. Every face has its own vertices and a face normal, which
// gives the faceted low-poly look; the triangles of a flat face share its corners through the
// index list, so a box has 24 vertices, not 36. Sizes (all centred on the origin):
//   Box      1 x 1 x 1
//   Sphere   diameter 1
//   Cylinder diameter 1, height 1
//   Cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   Capsule  diameter 1, height 2 (hemispheres included), like a standing character
//   Plane    1 x 1 in x and z, facing +y, one-sided
// Triangles wind so that the right-handed cross product (b - a) x (c - a) points out of the solid.
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine {

struct MeshVertex {
    Vector3 position{};
    Vector3 normal{};
    Vector2 uv{};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle; empty: every three vertices are a triangle
    Vector3 boundsMin{};
    Vector3 boundsMax{};
};

MeshData BuildPrimitiveMesh(PrimitiveMesh primitive);
// Local bounds of a primitive, without building it.
void PrimitiveBounds(PrimitiveMesh primitive, Vector3& min, Vector3& max);

}  // namespace engine
