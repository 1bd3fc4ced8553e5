/*
 * Builds flat-shaded meshes for the primitive shapes. Box and plane are made of rectangles, while
 * the round shapes revolve a profile of radius and height around y. Both routes end in AddFace,
 * which gives every face its own vertices so that normals are not shared across edges. Normals are
 * computed from the corner order, so reversing that order flips winding and normal together.
 */
#include "engine/render/primitive_mesh.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace engine {
namespace {

// Few segments on purpose: the faceted silhouettes are part of the look, and they keep llvmpipe fast.
constexpr int ROUND_SEGMENTS = 14;
// Bands from pole to pole, so the profile has nine points.
constexpr int SPHERE_RINGS = 8;
// Bands per cap; the capsule's two caps give ten profile points.
constexpr int CAPSULE_CAP_RINGS = 4;

struct ProfilePoint {
    float radius;
    float y;
};

// The length is twice the triangle's area, which callers use to spot collapsed triangles. A zero
// cross product is returned as it is, avoiding a division by zero.
Vector3 FaceNormal(Vector3 a, Vector3 b, Vector3 c, float& length) {
    const Vector3 cross = Vector3::Cross(b - a, c - a);
    length = cross.Magnitude();
    return length > 0 ? cross / length : cross;
}

// A flat face: its corners in winding order, one normal, the triangles as given by `triangles`.
void AddFace(MeshData& mesh, const Vector3* corners, const Vector2* uvs, int count, Vector3 normal,
             std::initializer_list<uint32_t> triangles) {
    // Face indices count from zero, so this shifts them past what is already there: a box's second
    // face turns 0, 1, 2 into 4, 5, 6.
    const uint32_t first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < count; ++i) mesh.vertices.push_back({corners[i], normal, uvs[i]});
    for (uint32_t i : triangles) mesh.indices.push_back(first + i);
}

void AddTriangle(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector2 ua, Vector2 ub, Vector2 uc) {
    float length = 0;
    const Vector3 n = FaceNormal(a, b, c, length);
    if (length < 1e-7f) return;  // the pole of a revolved profile
    const Vector3 corners[3] = {a, b, c};
    const Vector2 uvs[3] = {ua, ub, uc};
    AddFace(mesh, corners, uvs, 3, n, {0, 1, 2});
}

// Two triangles (a, b, c) and (c, b, d) of one plane; a degenerate one (at a pole) is left out.
void AddQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector2 ua, Vector2 ub, Vector2 uc,
             Vector2 ud) {
    float first = 0, second = 0;
    const Vector3 n = FaceNormal(a, b, c, first);
    FaceNormal(c, b, d, second);
    // At the bottom pole a and c coincide and only the second triangle survives; at the top b and
    // d coincide and only the first does. AddTriangle drops the collapsed one.
    if (first < 1e-7f || second < 1e-7f) {
        AddTriangle(mesh, a, b, c, ua, ub, uc);
        AddTriangle(mesh, c, b, d, uc, ub, ud);
        return;
    }
    // Both triangles share the first one's normal, so the four corners must lie in one plane.
    const Vector3 corners[4] = {a, b, c, d};
    const Vector2 uvs[4] = {ua, ub, uc, ud};
    AddFace(mesh, corners, uvs, 4, n, {0, 1, 2, 2, 1, 3});
}

// Revolves a profile running from the bottom to the top around the y axis.
void Revolve(MeshData& mesh, const std::vector<ProfilePoint>& profile) {
    const int rings = static_cast<int>(profile.size());
    for (int i = 0; i + 1 < rings; ++i) {
        const ProfilePoint lo = profile[i];
        const ProfilePoint hi = profile[i + 1];
        // Texture v follows the point's index, not its height: a cylinder's side spans 1/3 to 2/3,
        // with the end discs taking the rest.
        const float v0 = static_cast<float>(i) / (rings - 1);
        const float v1 = static_cast<float>(i + 1) / (rings - 1);
        for (int j = 0; j < ROUND_SEGMENTS; ++j) {
            // The last segment ends at a full turn with u = 1, so the seam has its own vertices
            // instead of wrapping back to 0.
            const float a0 = 2 * mathf::PI * j / ROUND_SEGMENTS;
            const float a1 = 2 * mathf::PI * (j + 1) / ROUND_SEGMENTS;
            const float u0 = static_cast<float>(j) / ROUND_SEGMENTS;
            const float u1 = static_cast<float>(j + 1) / ROUND_SEGMENTS;
            // At angle 0 the upward edge crossed with the edge towards +z gives +x, which is
            // outward. A profile listed from top to bottom would turn the mesh inside out.
            const Vector3 p00{lo.radius * std::cos(a0), lo.y, lo.radius * std::sin(a0)};
            const Vector3 p01{lo.radius * std::cos(a1), lo.y, lo.radius * std::sin(a1)};
            const Vector3 p10{hi.radius * std::cos(a0), hi.y, hi.radius * std::sin(a0)};
            const Vector3 p11{hi.radius * std::cos(a1), hi.y, hi.radius * std::sin(a1)};
            // The band between two rings is a flat trapezoid in every segment.
            AddQuad(mesh, p00, p10, p01, p11, {u0, v0}, {u0, v1}, {u1, v0}, {u1, v1});
        }
    }
}

// The vectors u and v are half-edges, so the face is twice as long as each.
void AddQuadFace(MeshData& mesh, Vector3 centre, Vector3 u, Vector3 v) {
    // cross(u, v) is the outward normal.
    const Vector3 a = centre - u - v, b = centre + u - v, c = centre + u + v, d = centre - u + v;
    const Vector3 corners[4] = {a, b, c, d};
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    float length = 0;
    AddFace(mesh, corners, uvs, 4, FaceNormal(a, b, c, length), {0, 1, 2, 0, 2, 3});
}

void BuildBox(MeshData& mesh) {
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vector3 n : normals) {
        // This must be perpendicular to n: up would be parallel to the top and bottom normals, and
        // the cross product below would vanish.
        const Vector3 u = std::fabs(n.y) > 0.5f ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
        // Makes cross(u, v) equal n again: for +x, u is +y and v is +z, and y cross z is x.
        const Vector3 v = Vector3::Cross(n, u);
        AddQuadFace(mesh, n * 0.5f, u * 0.5f, v * 0.5f);
    }
}

void AddHemisphere(std::vector<ProfilePoint>& profile, float centreY, float radius, bool top) {
    for (int i = 0; i <= CAPSULE_CAP_RINGS; ++i) {
        const float t = static_cast<float>(i) / CAPSULE_CAP_RINGS;
        // Both caps are listed from low to high as Revolve needs, so the bottom one runs from 90
        // degrees to 0 and the top one from 0 to 90.
        const float angle = top ? t * mathf::PI * 0.5f : (1 - t) * mathf::PI * 0.5f;  // from the equator
        const float r = radius * std::cos(angle);
        const float y = radius * std::sin(angle);
        profile.push_back({r, top ? centreY + y : centreY - y});
    }
}

}  // namespace

MeshData BuildPrimitiveMesh(PrimitiveMesh primitive) {
    MeshData mesh;
    switch (primitive) {
        case PrimitiveMesh::Box:
            BuildBox(mesh);
            break;
        case PrimitiveMesh::Plane:
            // Here z cross x gives +y, so the single face looks up.
            AddQuadFace(mesh, {0, 0, 0}, {0, 0, 0.5f}, {0.5f, 0, 0});
            break;
        case PrimitiveMesh::Cylinder:
            // The zero-radius points close the ends, making a bottom disc, the side and a top
            // disc.
            Revolve(mesh, {{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}});
            break;
        case PrimitiveMesh::Cone:
            Revolve(mesh, {{0, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}});
            break;
        case PrimitiveMesh::Sphere: {
            std::vector<ProfilePoint> profile;
            for (int i = 0; i <= SPHERE_RINGS; ++i) {
                const float angle = -mathf::PI * 0.5f + mathf::PI * i / SPHERE_RINGS;
                profile.push_back({0.5f * std::cos(angle), 0.5f * std::sin(angle)});
            }
            // The cosine of a rounded quarter turn is not exactly zero; this makes each pole a
            // single point.
            profile.front().radius = 0;
            profile.back().radius = 0;
            Revolve(mesh, profile);
            break;
        }
        case PrimitiveMesh::Capsule: {
            std::vector<ProfilePoint> profile;
            // The caps' equators sit at -0.5 and 0.5, and the band joining them forms the straight
            // side. The total height is 2.
            AddHemisphere(profile, -0.5f, 0.5f, false);
            AddHemisphere(profile, 0.5f, 0.5f, true);
            profile.front().radius = 0;
            profile.back().radius = 0;
            Revolve(mesh, profile);
            break;
        }
    }
    PrimitiveBounds(primitive, mesh.boundsMin, mesh.boundsMax);
    return mesh;
}

// These are fixed numbers, not measured from the vertices, so they must change with the shapes
// above. A new shape that does not fit the unit cube needs its own case.
void PrimitiveBounds(PrimitiveMesh primitive, Vector3& min, Vector3& max) {
    switch (primitive) {
        case PrimitiveMesh::Capsule:
            min = {-0.5f, -1, -0.5f};
            max = {0.5f, 1, 0.5f};
            return;
        case PrimitiveMesh::Plane:
            min = {-0.5f, 0, -0.5f};
            max = {0.5f, 0, 0.5f};
            return;
        default:
            min = {-0.5f, -0.5f, -0.5f};
            max = {0.5f, 0.5f, 0.5f};
            return;
    }
}

}  // namespace engine
