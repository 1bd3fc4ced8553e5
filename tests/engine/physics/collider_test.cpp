/*
 * Checks the world bounds that colliders report and how the physics world picks up changed
 * collider settings. The parameterised test sets scale, rotation and centre on one object and
 * reads the bounds straight from the collider, with no load or step. The second test does need the
 * scene loaded, and steps one frame after each change before it counts trigger pairs.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

enum class Shape { Box, Sphere, CapsuleX, CapsuleY };

struct BoundsCase {
    const char* name;
    Shape shape;
    Vector3 scale;
    Vector3 euler;
    Vector3 center;
    // Includes the object's position: a centre offset of (0, 0, 1) scaled by 2 and turned 90
    // degrees about y becomes (2, 0, 0), which gives (3, 2, 3).
    Vector3 expectedCenter;  // the object sits at (1, 2, 3)
    // Half sizes along the world axes, so the 2 by 4 by 6 box gives (1, 2, 3) unscaled, and a
    // quarter turn about y swaps x and z.
    Vector3 expectedExtents;
};

struct ColliderBounds : PhysicsScene, ::testing::WithParamInterface<BoundsCase> {};

TEST_P(ColliderBounds, CoverTheScaledAndTurnedShape) {
    const BoundsCase& c = GetParam();
    GameObject& go = Object("Shape", {1, 2, 3});
    go.transform().SetLocalScale(c.scale);
    go.transform().SetLocalEulerAngles(c.euler);
    Collider* collider = nullptr;
    switch (c.shape) {
        case Shape::Box: collider = &Box(go, {2, 4, 6}); break;
        case Shape::Sphere: collider = &Sphere(go, 0.5f); break;
        case Shape::CapsuleX:
        case Shape::CapsuleY: {
            auto& capsule = go.AddComponent<CapsuleCollider>();
            capsule.radius = 0.5f;
            // The height includes the round caps: 3 gives an extent of 1.5 along the axis, not 1.5
            // plus the radius.
            capsule.height = 3.0f;
            capsule.direction = c.shape == Shape::CapsuleX ? 0 : 1;
            collider = &capsule;
            break;
        }
    }
    collider->center = c.center;
    const Bounds b = collider->Bounds();
    EXPECT_NEAR(b.center.x, c.expectedCenter.x, 1e-4f);
    EXPECT_NEAR(b.center.y, c.expectedCenter.y, 1e-4f);
    EXPECT_NEAR(b.center.z, c.expectedCenter.z, 1e-4f);
    EXPECT_NEAR(b.extents.x, c.expectedExtents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.expectedExtents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, c.expectedExtents.z, 1e-4f);
}

// A negative scale still gives positive extents. A sphere takes the largest scale, 0.5 * 3 = 1.5.
// A capsule scales its height along its own axis and its radius by the larger of the other two, so
// scale (3, 1, 1) on an upright one gives 1.5 in all directions.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderBounds,
    ::testing::Values(BoundsCase{"Box", Shape::Box, {1, 1, 1}, {}, {}, {1, 2, 3}, {1, 2, 3}},
                      BoundsCase{"BoxTurnedAboutY", Shape::Box, {1, 1, 1}, {0, 90, 0}, {}, {1, 2, 3}, {3, 2, 1}},
                      BoundsCase{"BoxScaled", Shape::Box, {2, 0.5f, -1}, {}, {}, {1, 2, 3}, {2, 1, 3}},
                      BoundsCase{"BoxCentreScaledAndTurned", Shape::Box, {2, 2, 2}, {0, 90, 0}, {0, 0, 1}, {3, 2, 3}, {6, 4, 2}},
                      BoundsCase{"SphereTakesLargestScale", Shape::Sphere, {1, 3, 2}, {}, {}, {1, 2, 3}, {1.5f, 1.5f, 1.5f}},
                      BoundsCase{"CapsuleUp", Shape::CapsuleY, {1, 1, 1}, {}, {}, {1, 2, 3}, {0.5f, 1.5f, 0.5f}},
                      BoundsCase{"CapsuleAlongXScaled", Shape::CapsuleX, {2, 1, 1}, {}, {}, {1, 2, 3}, {3, 0.5f, 0.5f}},
                      BoundsCase{"CapsuleRadiusScalesWithOtherAxes", Shape::CapsuleY, {3, 1, 1}, {}, {}, {1, 2, 3},
                                 {1.5f, 1.5f, 1.5f}},
                      BoundsCase{"CapsuleTurnedOnItsSide", Shape::CapsuleY, {1, 1, 1}, {0, 0, 90}, {}, {1, 2, 3},
                                 {1.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

// A shape that changes size or turns into a trigger is rebuilt at the next step.
TEST_F(PhysicsScene, ChangedSettingsTakeEffectAtTheNextStep) {
    GameObject& area = Object("Area", {0, 0, 0});
    // Reaches x = 0.5, while the ball at x = 2 with radius 0.2 starts at 1.8, so there is no pair
    // yet.
    BoxCollider& box = Box(area, {1, 1, 1}, true);
    GameObject& ball = Object("Ball", {2, 0, 0});
    Body(ball, true);
    SphereCollider& sphere = Sphere(ball, 0.2f);
    scene.Load();
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 0u);
    // Now reaches x = 2 and overlaps the ball without either object having moved.
    box.size = {4, 1, 1};
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 1u);
    box.isTrigger = false;  // two solids: no pair
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 0u);
    // One trigger is enough for a pair, whichever of the two colliders it is.
    sphere.isTrigger = true;
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 1u);
    // The ball stays on layer 0, so ignoring layers 4 and 0 ends a pair whose shapes still
    // overlap.
    area.SetLayer(4);
    world.IgnoreLayerCollision(4, 0);
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 0u);
    world.IgnoreLayerCollision(4, 0, false);
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
