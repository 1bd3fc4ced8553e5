#pragma once
// The six planes of a camera's view volume, for skipping what cannot be seen. Every test is
// conservative: a box is dropped only when it lies wholly outside one plane, so something that
// shows even by a pixel is kept, and a degenerate camera (NaN planes) keeps everything.
#include "engine/math/bounds.h"
#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine {

// The world box around a local box carried by `model` (it grows under rotation, never shrinks).
Bounds TransformBounds(const Matrix4& model, Vector3 localMin, Vector3 localMax);

class Frustum {
public:
    Frustum() = default;  // keeps everything
    // From an OpenGL view-projection matrix (clip space -w..w on every axis).
    static Frustum FromViewProjection(const Matrix4& viewProj);

    bool Intersects(const Bounds& box) const;

private:
    struct Plane {
        Vector3 normal{};  // points into the view volume
        float distance = 0;
    };
    Plane _planes[6] = {};
};

}  // namespace engine
