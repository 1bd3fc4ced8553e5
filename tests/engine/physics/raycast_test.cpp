/*
 * Casts rays along +z and checks which collider they report, at what distance and under which
 * filters. The parameterised test varies layer, trigger flag, mask and length over one pair of
 * boxes. The other tests cover the order of RaycastAll and whether rays see poses and switches
 * that changed after loading. Objects are created before scene.Load(), and the rays follow it.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Two unit boxes ahead of the origin along +z: Near at z = 5, Far at z = 10.
struct RayCase {
    const char* name;
    int nearLayer;
    bool nearIsTrigger;
    uint32_t mask;
    bool queryTriggers;
    float maxDistance;
    const char* hit;  // null: no hit
    // Measured to the front face, half a unit before the centre: 4.5 for Near and 9.5 for Far.
    float distance;
};

struct Raycasts : PhysicsScene, ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, ReturnTheNearestAcceptedCollider) {
    const RayCase& c = GetParam();
    GameObject& nearBox = Object("Near", {0, 0, 5});
    nearBox.SetLayer(c.nearLayer);
    Box(nearBox, {1, 1, 1}, c.nearIsTrigger);
    Box(Object("Far", {0, 0, 10}), {1, 1, 1});
    scene.Load();

    // The direction has length 2 on purpose: distance and maxDistance must still count in world
    // units, so Near is at 4.5 and not 2.25.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask, c.queryTriggers);
    if (!c.hit) {
        EXPECT_FALSE(hit.has_value());
        return;
    }
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject().Name(), c.hit);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    // The face that was hit looks back towards the origin, against the ray.
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

constexpr float FAR_AWAY = std::numeric_limits<float>::infinity();

// The filters must skip Near and let the ray go on to Far, not end it there. A length of 4 stops
// short of 4.5, and 7 ends between the two front faces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Raycasts,
    ::testing::Values(RayCase{"NearestOfTwo", 0, false, DEFAULT_RAYCAST_LAYERS, true, FAR_AWAY, "Near", 4.5f},
                      RayCase{"IgnoreRaycastLayerSkippedByDefault", IGNORE_RAYCAST_LAYER, false, DEFAULT_RAYCAST_LAYERS,
                              true, FAR_AWAY, "Far", 9.5f},
                      RayCase{"IgnoreRaycastLayerHitWhenAsked", IGNORE_RAYCAST_LAYER, false, ALL_LAYERS, true, FAR_AWAY,
                              "Near", 4.5f},
                      RayCase{"OtherLayerMaskedOut", 5, false, ALL_LAYERS & ~LayerBit(5), true, FAR_AWAY, "Far", 9.5f},
                      RayCase{"TriggerHitByDefault", 0, true, DEFAULT_RAYCAST_LAYERS, true, FAR_AWAY, "Near", 4.5f},
                      RayCase{"TriggerSkippedWhenAsked", 0, true, DEFAULT_RAYCAST_LAYERS, false, FAR_AWAY, "Far", 9.5f},
                      RayCase{"ShortRayMissesBoth", 0, false, DEFAULT_RAYCAST_LAYERS, true, 4.0f, nullptr, 0},
                      RayCase{"RayEndsBetween", 0, false, DEFAULT_RAYCAST_LAYERS, true, 7.0f, "Near", 4.5f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, RaycastAllListsHitsNearestFirst) {
    // Far is created first, so hits listed in order of creation would fail the test.
    Box(Object("Far", {0, 0, 10}), {1, 1, 1});
    Sphere(Object("Near", {0, 0, 5}), 0.5f, true);
    scene.Load();
    std::vector<RaycastHit> hits;
    ASSERT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 20, DEFAULT_RAYCAST_LAYERS, true, hits), 2u);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "Near");
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "Far");
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    // The count covers this call alone: with triggers off just Far is left, although the vector
    // came in with two hits.
    EXPECT_EQ(world.RaycastAll({0, 0, 0}, {0, 0, 1}, 20, DEFAULT_RAYCAST_LAYERS, false, hits), 1u);
}

TEST_F(PhysicsScene, RaysSeeMovesAndSwitchesAtOnce) {
    GameObject& box = Object("Box", {0, 0, 5});
    BoxCollider& collider = Box(box, {1, 1, 1});
    scene.Load();
    box.transform().SetPosition({0, 0, 3});  // no step in between
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    // The front face is now at 3 - 0.5; a pose kept from loading would give 4.5.
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    collider.SetEnabled(false);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsScene, RaysHitCollidersOfBodiesAtTheirCurrentPose) {
    GameObject& ball = Object("Ball", {0, 10, 5});
    Body(ball, false, true);
    Sphere(ball, 0.5f);
    scene.Load();
    Frames(25);  // falls 0.5 * 9.81 * 0.5^2 ~ 1.2
    const float y = ball.transform().Position().y;
    // The sphere has radius 0.5, so once it has fallen by more than 1 a ray at its new height
    // would miss it at the old pose.
    ASSERT_LT(y, 9.0f);
    const auto hit = world.Raycast({0, y, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
