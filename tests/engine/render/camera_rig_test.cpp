/*
 * Drives CameraRig through a real Scene to check which virtual camera is live, how a switch
 * blends, how a followed target moves the view, and how screen, viewport and world points convert.
 * Fixture tests set a builder, load the scene so that the cameras exist, then step frames; a
 * change to a priority, a target or an active flag is read back from the rig after the next frame.
 * The easing and coordinate tests need no scene, and the latter holds WorldToViewport against the
 * ViewProjection matrix.
 */
#include "engine/render/camera_rig.h"

#include <gtest/gtest.h>

#include "engine/render/render_math.h"

namespace engine {
namespace {

// Compares axis by axis with an absolute tolerance; EXPECT rather than ASSERT, so one failure
// still reports the other axes.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

struct CameraRigTest : ::testing::Test {
    Scene scene;
    // Initialised from scene, so it has to stay declared after it.
    CameraRig& rig = scene.AddSystem<CameraRig>();

    // Meant to be called from inside a builder. The reference it returns is kept by some tests to
    // change the camera once the scene has loaded.
    VirtualCamera& AddCamera(const char* name, Vector3 position, Vector3 euler, int priority) {
        GameObject& o = scene.CreateGameObject(name);
        o.transform().SetPosition(position);
        o.transform().SetLocalEulerAngles(euler);
        auto& c = o.AddComponent<VirtualCamera>();
        c.priority = priority;
        return c;
    }
    void Advance(float seconds, float step = 0.02f) {
        // The slack stops float error in the running sum from adding a frame: 0.1 s at 0.02 s is
        // five steps. A length that is no multiple of the step rounds up, so 0.05 s runs three.
        for (float t = 0; t < seconds - 1e-4f; t += step) scene.Frame(step);
    }
};

TEST_F(CameraRigTest, HighestPriorityIsLive) {
    scene.SetBuilder([&](Scene&) {
        AddCamera("low", {0, 0, 0}, {}, 5);
        // The winner is neither the first nor the last camera made, so creation order alone cannot
        // pass this test.
        AddCamera("high", {10, 0, 0}, {}, 20);
        AddCamera("middle", {20, 0, 0}, {}, 10);
    });
    scene.Load();
    scene.Frame(0.02f);
    ASSERT_NE(rig.LiveCamera(), nullptr);
    EXPECT_EQ(rig.LiveCamera()->gameObject().Name(), "high");
    ExpectNear(rig.LiveView().position, {10, 0, 0});
}

TEST_F(CameraRigTest, TiesGoToTheCameraRaisedLast) {
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    scene.SetBuilder([&](Scene&) {
        a = &AddCamera("a", {0, 0, 0}, {}, 100);
        b = &AddCamera("b", {5, 0, 0}, {}, 0);
    });
    scene.Load();
    scene.Frame(0.02f);
    EXPECT_EQ(rig.LiveCamera(), a);
    // The game's switch: everything to 0, then the chosen camera to 100.
    a->priority = 0;
    b->priority = 100;
    scene.Frame(0.02f);
    EXPECT_EQ(rig.LiveCamera(), b);
    a->priority = 100;  // raised last: wins the tie
    // Both cameras now stand at 100, so priority cannot decide between them. Keeping the camera
    // that is already live would leave b.
    scene.Frame(0.02f);
    EXPECT_EQ(rig.LiveCamera(), a);
}

TEST_F(CameraRigTest, DisablingTheLiveCameraFallsBackToTheNext) {
    VirtualCamera* top = nullptr;
    scene.SetBuilder([&](Scene&) {
        AddCamera("fallback", {0, 0, 0}, {}, 1);
        top = &AddCamera("top", {5, 0, 0}, {}, 9);
    });
    scene.Load();
    scene.Frame(0.02f);
    // Its priority stays 9; only the inactive object can take it out of the choice.
    top->gameObject().SetActive(false);
    scene.Frame(0.02f);
    EXPECT_EQ(rig.LiveCamera()->gameObject().Name(), "fallback");
}

TEST_F(CameraRigTest, BlendPassesTheMidpointHalfwayAndEndsOnTheTarget) {
    VirtualCamera* a = nullptr;
    VirtualCamera* b = nullptr;
    scene.SetBuilder([&](Scene&) {
        a = &AddCamera("a", {0, 10, 0}, {0, 0, 0}, 10);
        b = &AddCamera("b", {8, 10, 4}, {0, 90, 0}, 0);
        // Camera a keeps its default field of view, which the halfway value of 50 below puts at
        // 40.
        b->fieldOfView = 60;
    });
    scene.Load();
    scene.Frame(0.02f);
    b->priority = 20;
    scene.Frame(0.02f);  // the switch: still showing a
    EXPECT_TRUE(rig.IsBlending());
    ExpectNear(rig.LiveView().position, {0, 10, 0});
    // The ease gives exactly 0.5 at half time, so the position is the plain average: x from 0 to 8
    // gives 4, z from 0 to 4 gives 2, and y stays 10. The tolerance is wider here because whole
    // 0.02 s steps need not land exactly on the half.
    Advance(CameraRig::DEFAULT_BLEND_SECONDS / 2);
    ExpectNear(rig.LiveView().position, {4, 10, 2}, 0.02f);
    EXPECT_NEAR(rig.LiveView().fieldOfView, 50, 0.1f);
    EXPECT_NEAR(Quaternion::Angle(rig.LiveView().rotation, Quaternion::Euler(0, 45, 0)), 0, 0.5f);
    // Two frames more than the remaining half, so that step rounding cannot leave the blend just
    // short of its end.
    Advance(CameraRig::DEFAULT_BLEND_SECONDS / 2 + 0.04f);
    EXPECT_FALSE(rig.IsBlending());
    ExpectNear(rig.LiveView().position, {8, 10, 4});
    (void)a;
}

// The exact half at 0.5 matters beyond this test: the blend test takes its halfway numbers from
// it.
TEST(CameraRigEase, EasesInAndOut) {
    EXPECT_FLOAT_EQ(CameraRig::BlendEase(0), 0);
    EXPECT_FLOAT_EQ(CameraRig::BlendEase(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(CameraRig::BlendEase(1), 1);
    EXPECT_LT(CameraRig::BlendEase(0.1f), 0.1f);  // slow start
    EXPECT_GT(CameraRig::BlendEase(0.9f), 0.9f);  // slow finish
}

TEST_F(CameraRigTest, FollowKeepsTheOffsetAndTheViewDirection) {
    GameObject* target = nullptr;
    VirtualCamera* cam = nullptr;
    scene.SetBuilder([&](Scene& s) {
        target = &s.CreateGameObject("target");
        target->transform().SetPosition({3, 0, 7});
        cam = &AddCamera("follow", {0, 0, 0}, {50, 0, 0}, 10);
        cam->follow = Ref<GameObject>(*target);
        // The offset is added along the world axes and is not turned by the camera's 50 degree
        // pitch: (3, 0, 7) + (0, 12, -10) = (3, 12, -3). The camera's own position of zero plays
        // no part.
        cam->followOffset = {0, 12, -10};
    });
    scene.Load();
    scene.Frame(0.02f);
    ExpectNear(rig.LiveView().position, {3, 12, -3});
    target->transform().SetPosition({-2, 0, 1});
    // A single frame must carry the view the whole way, so a follow that lags behind its target
    // would fail here.
    scene.Frame(0.02f);
    ExpectNear(rig.LiveView().position, {-2, 12, -9});
    EXPECT_NEAR(Quaternion::Angle(rig.LiveView().rotation, Quaternion::Euler(50, 0, 0)), 0, 0.01f);
}

// Screen conversions with a tilted, turned camera so that no axis lines up by accident.
struct ScreenMathTest : CameraRigTest {
    void SetUp() override {
        scene.SetBuilder([&](Scene&) { AddCamera("main", {2, 11, -9}, {40, 15, 0}, 10); });
        scene.Load();
        rig.SetScreenSize(540, 960);
        // The rig needs a frame to take up its live view before any conversion is asked of it.
        scene.Frame(0.02f);
    }
};

TEST_F(ScreenMathTest, RayThroughTheScreenCentreIsTheCameraForward) {
    const Ray ray = rig.ScreenToWorldRay({270, 480});
    // The ray starts at the camera itself, not on the near plane.
    ExpectNear(ray.origin, {2, 11, -9});
    ExpectNear(ray.direction, rig.Forward());
    ExpectNear(rig.Forward(), Quaternion::Euler(40, 15, 0) * Vector3::Forward());
}

TEST_F(ScreenMathTest, WorldToScreenInvertsScreenToWorldPoint) {
    // Two opposite corners and two uneven points, so that a swapped or mirrored axis shows up.
    const Vector2 pixels[] = {{0, 0}, {540, 960}, {100, 700}, {433, 12}};
    for (Vector2 p : pixels) {
        const Vector3 world = rig.ScreenToWorldPoint(p, 17.5f);
        const Vector3 back = rig.WorldToScreen(world);
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
        EXPECT_NEAR(back.z, 17.5f, 1e-3f);
        const Ray ray = rig.ScreenToWorldRay(p);
        EXPECT_NEAR(Vector3::Angle(ray.direction, world - ray.origin), 0, 0.05f);  // acos is coarse near 1
    }
}

TEST_F(ScreenMathTest, ViewportAndScreenConvertBothWays) {
    // 135 / 540 = 0.25 and 720 / 960 = 0.75: both spaces count y the same way, with no flip.
    const Vector2 v = rig.ScreenToViewport({135, 720});
    EXPECT_FLOAT_EQ(v.x, 0.25f);
    EXPECT_FLOAT_EQ(v.y, 0.75f);
    const Vector2 s = rig.ViewportToScreen(v);
    EXPECT_FLOAT_EQ(s.x, 135);
    EXPECT_FLOAT_EQ(s.y, 720);
}

// The engine is left-handed with +y up: seen by an unturned camera, +x lands right of the centre
// and +y above it, both in the rig's screen maths and in the GL matrices the backend draws with.
TEST(CoordinateConversion, PlusXIsRightAndPlusYIsUp) {
    CameraView camera;
    camera.position = {0, 0, -10};
    camera.rotation = Quaternion::Identity();
    const float aspect = 0.5625f;
    const Vector3 right = WorldToViewport(camera, aspect, {1, 0, 0});
    const Vector3 up = WorldToViewport(camera, aspect, {0, 1, 0});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_NEAR(right.y, 0.5f, 1e-5f);
    EXPECT_GT(up.y, 0.5f);
    EXPECT_NEAR(up.x, 0.5f, 1e-5f);
    // z is the depth along the view direction, not the distance to the point, which would be about
    // 10.05 here.
    EXPECT_NEAR(right.z, 10.0f, 1e-5f);

    const Matrix4 vp = ViewProjection(camera, aspect);
    const Vector3 points[] = {{1, 0, 0}, {0, 1, 0}, {-2, 3, 5}, {0.5f, -1, 20}};
    for (Vector3 p : points) {
        const float* m = vp.m;
        // The matrix is stored column by column, so a row of the product takes every fourth
        // element and the translation sits in m[12] to m[14].
        const float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
        const float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
        const float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
        const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
        const Vector3 viewport = WorldToViewport(camera, aspect, p);
        // Dividing by w gives -1 to 1 across the view; halving and adding 0.5 turns that into the
        // viewport's 0 to 1.
        EXPECT_NEAR(x / w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(y / w * 0.5f + 0.5f, viewport.y, 1e-4f);
        EXPECT_GT(w, 0.0f);  // in front of the camera
        EXPECT_LT(std::fabs(z / w), 1.0f);  // inside the depth range
    }
}

}  // namespace
}  // namespace engine
