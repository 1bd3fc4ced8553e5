/*
 * Does matrix arithmetic through glm and maps points between the world and the viewport. The
 * matrix path goes from the camera's pose through view and projection to one world-to-clip matrix.
 * The viewport functions use no matrices: they work from the camera's position, rotation and field
 * of view in left-handed space, so a change to the projection has to be made on both paths or they
 * disagree about where a point shows.
 */
#include "engine/render/render_math.h"

#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

glm::mat4 ToGlm(const Matrix4& m) { return glm::make_mat4(m.m); }

// Both sides store 16 floats column by column, so a raw copy needs no transpose.
Matrix4 FromGlm(const glm::mat4& g) {
    Matrix4 out;
    std::memcpy(out.m, glm::value_ptr(g), sizeof(out.m));
    return out;
}

float TanHalfFov(const CameraView& camera) { return std::tan(camera.fieldOfView * 0.5f * mathf::DEG2RAD); }

}  // namespace

// Applied to a point, b acts first and a second.
Matrix4 Multiply(const Matrix4& a, const Matrix4& b) { return FromGlm(ToGlm(a) * ToGlm(b)); }

Matrix4 Inverse(const Matrix4& m) { return FromGlm(glm::inverse(ToGlm(m))); }

Matrix4 TranslationRotationScale(Vector3 p, Quaternion q, Vector3 s) {
    const Vector3 x = q * Vector3{s.x, 0, 0};
    const Vector3 y = q * Vector3{0, s.y, 0};
    const Vector3 z = q * Vector3{0, 0, s.z};
    Matrix4 out;
    // Three scaled, rotated axes and the position, one column each: scale acts first, then
    // rotation, then translation.
    const float values[16] = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, p.x, p.y, p.z, 1};
    std::memcpy(out.m, values, sizeof(values));
    return out;
}

Vector3 TransformPoint(const Matrix4& m, Vector3 p) {
    const float* a = m.m;
    return {a[0] * p.x + a[4] * p.y + a[8] * p.z + a[12], a[1] * p.x + a[5] * p.y + a[9] * p.z + a[13],
            a[2] * p.x + a[6] * p.y + a[10] * p.z + a[14]};
}

Vector3 TransformVector(const Matrix4& m, Vector3 v) {
    const float* a = m.m;
    return {a[0] * v.x + a[4] * v.y + a[8] * v.z, a[1] * v.x + a[5] * v.y + a[9] * v.z,
            a[2] * v.x + a[6] * v.y + a[10] * v.z};
}

Matrix4 ViewMatrix(const CameraView& camera) {
    const glm::mat4 cameraToWorld = ToGlm(TranslationRotationScale(camera.position, camera.rotation, Vector3::One()));
    // Left-handed engine space to right-handed GL eye space: mirror z. Winding flips with it, which
    // the GL backend accounts for with glFrontFace(GL_CW).
    const glm::mat4 mirrorZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    // The mirror stands on the left to act after the inverse: a point 5 ahead of the camera gets z
    // = +5, then -5.
    return FromGlm(mirrorZ * glm::inverse(cameraToWorld));
}

Matrix4 ProjectionMatrix(const CameraView& camera, float aspect) {
    return FromGlm(glm::perspective(camera.fieldOfView * mathf::DEG2RAD, aspect, camera.nearPlane, camera.farPlane));
}

Matrix4 ViewProjection(const CameraView& camera, float aspect) {
    return Multiply(ProjectionMatrix(camera, aspect), ViewMatrix(camera));
}

Vector3 WorldToViewport(const CameraView& camera, float aspect, Vector3 world) {
    const Vector3 local = camera.rotation.Inverse() * (world - camera.position);
    const float t = TanHalfFov(camera);
    // In the camera's own plane the division below has no usable result, so the viewport centre
    // stands in.
    if (std::fabs(local.z) < 1e-6f) return {0.5f, 0.5f, local.z};
    // With a 90 degree field of view and aspect 1, t is 1 and local (1, 0, 2) gives ndcX 0.5,
    // viewport x 0.75. Behind the camera the negative z flips both signs, so check the returned z
    // before using x and y.
    const float ndcX = local.x / (local.z * t * aspect);
    const float ndcY = local.y / (local.z * t);
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, local.z};
}

Vector3 ViewportToWorld(const CameraView& camera, float aspect, Vector2 viewport, float depth) {
    const float t = TanHalfFov(camera);
    const Vector3 local{(viewport.x * 2 - 1) * t * aspect * depth, (viewport.y * 2 - 1) * t * depth, depth};
    return camera.position + camera.rotation * local;
}

Ray ViewportToRay(const CameraView& camera, float aspect, Vector2 viewport) {
    const Vector3 through = ViewportToWorld(camera, aspect, viewport, 1.0f);
    return {camera.position, (through - camera.position).Normalized()};
}

}  // namespace engine
