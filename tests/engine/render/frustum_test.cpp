#include "engine/render/frustum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/render_math.h"

namespace engine {
namespace {

// Clip-space position of a world point, from the same matrix the GL backend draws with.
bool InsideClip(const Matrix4& vp, Vector3 p, float slack) {
    const float* m = vp.m;
    const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    const float limit = w * (1.0f + slack);
    return w > 0 && std::fabs(x) <= limit && std::fabs(y) <= limit && std::fabs(z) <= limit;
}

// Over a grid of points around a tilted camera: every point the camera shows is kept, as a
// point and as the corner of a box reaching away from the view; every point clearly outside is
// dropped as a point.
TEST(FrustumTest, KeepsEveryPointInViewAndDropsThoseClearlyOutside) {
    CameraView camera;
    camera.position = {3, 12, -9};
    camera.rotation = Quaternion::Euler({50, 20, 5});
    camera.fieldOfView = 40;
    camera.nearPlane = 0.3f;
    camera.farPlane = 60;
    const Matrix4 vp = ViewProjection(camera, 540.0f / 960.0f);
    const Frustum frustum = Frustum::FromViewProjection(vp);
    int inside = 0, outside = 0;
    for (float x = -40; x <= 40; x += 1.25f) {
        for (float y = -20; y <= 30; y += 1.25f) {
            for (float z = -30; z <= 60; z += 1.25f) {
                const Vector3 p{x, y, z};
                if (InsideClip(vp, p, 0)) {
                    ++inside;
                    ASSERT_TRUE(frustum.Intersects({p, {}})) << x << "," << y << "," << z;
                    ASSERT_TRUE(frustum.Intersects({p + Vector3{2, 2, 2}, {2, 2, 2}})) << x << "," << y << "," << z;
                } else if (!InsideClip(vp, p, 0.05f)) {
                    // A point is its own box, so the plane test is exact for it.
                    ++outside;
                    ASSERT_FALSE(frustum.Intersects({p, {}})) << x << "," << y << "," << z;
                }
            }
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_GT(outside, 10000);
}

TEST(FrustumTest, DegenerateCameraKeepsEverything) {
    Matrix4 broken;
    for (float& v : broken.m) v = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Frustum::FromViewProjection(broken).Intersects({{1000, 0, 0}, {1, 1, 1}}));
}

TEST(FrustumTest, TransformedBoundsHoldEveryTransformedCorner) {
    const Matrix4 model = TranslationRotationScale({1, 2, 3}, Quaternion::Euler({30, 45, 10}), {2, 0.5f, 3});
    const Vector3 lo{-0.5f, -1, -0.5f}, hi{0.5f, 1, 0.5f};
    const Bounds b = TransformBounds(model, lo, hi);
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vector3 p = TransformPoint(model, local) - b.center;
        EXPECT_LE(std::fabs(p.x), b.extents.x + 1e-4f);
        EXPECT_LE(std::fabs(p.y), b.extents.y + 1e-4f);
        EXPECT_LE(std::fabs(p.z), b.extents.z + 1e-4f);
    }
}

}  // namespace
}  // namespace engine
