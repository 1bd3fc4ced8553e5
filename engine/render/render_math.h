#pragma once
// Matrices and camera projection. The engine is left-handed (+z forward) and OpenGL's clip space is
// right-handed: ViewMatrix is the one place where that conversion happens, by mirroring z after the
// inverse camera transform. Everything else (lighting, meshes, the camera rig) stays in engine space.
#include "engine/math/ray.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine {

Matrix4 Multiply(const Matrix4& a, const Matrix4& b);
Matrix4 Inverse(const Matrix4& m);
Matrix4 TranslationRotationScale(Vector3 position, Quaternion rotation, Vector3 scale);
Vector3 TransformPoint(const Matrix4& m, Vector3 p);
Vector3 TransformVector(const Matrix4& m, Vector3 v);

// World to OpenGL eye space (right-handed, looking down -z).
Matrix4 ViewMatrix(const CameraView& camera);
// Eye space to OpenGL clip space; aspect is width / height.
Matrix4 ProjectionMatrix(const CameraView& camera, float aspect);
Matrix4 ViewProjection(const CameraView& camera, float aspect);

// Viewport coordinates run 0..1 from the bottom left; z of the result is the depth along the
// camera's forward axis (negative behind the camera).
Vector3 WorldToViewport(const CameraView& camera, float aspect, Vector3 world);
// The point at `depth` along the camera's forward axis that shows at `viewport`.
Vector3 ViewportToWorld(const CameraView& camera, float aspect, Vector2 viewport, float depth);
// The ray from the camera position through `viewport`.
Ray ViewportToRay(const CameraView& camera, float aspect, Vector2 viewport);

}  // namespace engine
