/*
 * Steps bodies through walls, triggers, pushes and constraints and checks where they end up and
 * what velocity they report. CapsuleScene adds a character whose origin is at its feet, and Drive
 * renews its horizontal velocity in each fixed step. Expected positions follow from speed times
 * time at 0.02 seconds a frame. The last test is about which body a collider belongs to, not about
 * motion.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Keeps a wished horizontal velocity every fixed step, as the player's movement does.
struct Drive final : Component {
    Vector3 wish{};
    void FixedUpdate() override {
        // Dereferenced without a check, so the object needs a Rigidbody before the first fixed
        // step.
        Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
        // Passes the current y velocity through, so gravity keeps building up while x and z are
        // overwritten.
        rb->SetVelocity({wish.x, rb->velocity().y, wish.z});
    }
};

// A turn about the world's y axis does not count as tilt, since it leaves the up vector where it
// is.
float TiltDegrees(const Transform& t) { return Vector3::Angle(t.Up(), Vector3::Up()); }

struct CapsuleScene : PhysicsScene {
    GameObject& Character(Vector3 at, RigidbodyConstraints constraints, bool gravity) {
        GameObject& go = Object("Character", at);
        Rigidbody& rb = Body(go, false, gravity);
        rb.constraints = constraints;
        auto& capsule = go.AddComponent<CapsuleCollider>();
        capsule.radius = 0.4f;
        capsule.height = 2.0f;
        // Half the height, which puts the lowest point of the capsule at the object's origin: a
        // character at y = 0 stands on a floor with its top at 0.
        capsule.center = {0, 1, 0};
        return go;
    }
};

TEST_F(CapsuleScene, CapsuleStopsAtAWallAndSlidesAlongIt) {
    Box(Object("Floor", {0, -0.5f, 0}), {20, 1, 20});
    Box(Object("Wall", {2.25f, 1.5f, 0}), {0.5f, 3, 20});  // its face is at x = 2
    // Rotation about y stays free; freezing x and z is what keeps the capsule from tipping at the
    // wall.
    GameObject& character = Character({0, 0, 0}, RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, true);
    character.AddComponent<Drive>().wish = {3, 0, 3};
    scene.Load();

    Frames(50);  // one second: unhindered it would reach x = 3
    const Vector3 p = character.transform().Position();
    // The capsule's centre can come no closer than its radius, 2 - 0.4 = 1.6, with 0.02 allowed
    // for overlap in the contact.
    EXPECT_LE(p.x, 2.0f - 0.4f + 0.02f) << "went into the wall";
    EXPECT_GE(p.x, 2.0f - 0.4f - 0.05f) << "did not reach the wall";
    // Unhindered it would cover 3 units along z; a tenth may be lost to contact with the wall and
    // floor.
    EXPECT_GE(p.z, 0.9f * 3.0f) << "did not slide along the wall";
    EXPECT_NEAR(p.y, 0.0f, 0.05f) << "did not stand on the floor";
    EXPECT_LT(TiltDegrees(character.transform()), 0.5f);

    Frames(100);  // pressing on keeps it out of the wall
    // After 150 frames z is about 9 at most, still beside the wall, which ends at z = 10.
    EXPECT_LE(character.transform().Position().x, 2.0f - 0.4f + 0.02f);
}

TEST_F(CapsuleScene, TriggersNeverPush) {
    Box(Object("Area", {2.25f, 1, 0}), {0.5f, 3, 20}, true);
    GameObject& character = Character({0, 0, 0}, RigidbodyConstraints::FreezeRotation, false);
    character.AddComponent<Drive>().wish = {3, 0, 0};
    scene.Load();
    Frames(50);
    // The area covers x = 2 to 2.5, so reaching 3 means the capsule went into it without losing
    // speed. Gravity is off because there is no floor.
    EXPECT_NEAR(character.transform().Position().x, 3.0f, 0.01f);
}

TEST_F(CapsuleScene, KinematicBodyPushesADynamicOne) {
    GameObject& pusher = Object("Pusher", {-2, 1, 0});
    Body(pusher, true);
    Box(pusher, {1, 2, 1});
    GameObject& character = Character({0, 0, 0}, RigidbodyConstraints::FreezeRotation, false);
    scene.Load();
    for (int i = 0; i < 50; ++i) {
        // Moves the pusher by its transform, 0.05 a frame or 2.5 units per second. Its face starts
        // at x = -1.5 and meets the capsule's side at -0.4 after about 22 frames.
        pusher.transform().SetPosition({-2.0f + 0.05f * i, 1, 0});
        Frames(1);
    }
    // The pusher's face ends at x = 0.95; the capsule (radius 0.4) must be ahead of it.
    EXPECT_GE(character.transform().Position().x, 0.95f + 0.4f - 0.05f);
}

struct UprightCase {
    const char* name;
    RigidbodyConstraints constraints;
    Vector3 spin;  // degrees per second
    float turned;  // degrees after 0.6 s
};

struct RotationConstraints : CapsuleScene, ::testing::WithParamInterface<UprightCase> {};

TEST_P(RotationConstraints, HoldFrozenAxes) {
    const UprightCase& c = GetParam();
    GameObject& character = Character({0, 0, 0}, c.constraints, false);
    Rigidbody& rb = *character.GetComponent<Rigidbody>();
    rb.SetAngularVelocity(c.spin);
    scene.Load();
    Frames(30);
    // Measures the whole turn about whatever axis: 90 degrees per second for 30 frames of 0.02
    // seconds gives 54.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), character.transform().Rotation()), c.turned, 1.0f);
    // The angle alone does not tell the axis, so the tilt shows that a body with x and z frozen
    // turned about y and nothing else.
    const bool keepsUp = HasConstraint(c.constraints, RigidbodyConstraints::FreezeRotationX) &&
                         HasConstraint(c.constraints, RigidbodyConstraints::FreezeRotationZ);
    if (keepsUp) {
        EXPECT_LT(TiltDegrees(character.transform()), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Constraints, RotationConstraints,
    ::testing::Values(UprightCase{"FreeCapsuleTips", RigidbodyConstraints::None, {0, 0, 90}, 54},
                      UprightCase{"FrozenXZStaysUpright", RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ,
                                  {0, 0, 90}, 0},
                      UprightCase{"FrozenXZStillTurnsAboutY",
                                  RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ, {0, 90, 0}, 54},
                      UprightCase{"FrozenRotationHoldsEverything", RigidbodyConstraints::FreezeRotation, {0, 90, 90}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CapsuleScene, VelocityMovesAndFrozenAxesDropIt) {
    GameObject& go = Character({0, 0, 0}, RigidbodyConstraints::FreezePositionY, true);
    Rigidbody& rb = *go.GetComponent<Rigidbody>();
    rb.SetVelocity({1, 5, 2});
    scene.Load();
    Frames(50);
    const Vector3 p = go.transform().Position();
    EXPECT_NEAR(p.x, 1.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-6f) << "gravity or the set velocity moved a frozen axis";
    EXPECT_NEAR(p.z, 2.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
    // The frozen part of the velocity has to be dropped, not just kept from moving the body, or it
    // would act again once the axis is released.
    EXPECT_EQ(rb.velocity().y, 0.0f);
}

TEST_F(PhysicsScene, KinematicBodyReportsTheVelocityOfItsMoves) {
    GameObject& go = Object("Cart", {0, 0, 0});
    Rigidbody& rb = Body(go, true);
    Box(go, {1, 1, 1});
    scene.Load();
    // Lets the body settle at its first pose, from which the next move is measured.
    Frames(1);
    go.transform().SetPosition({0.1f, 0, 0});
    Frames(1);
    // The move of 0.1 in one step of 0.02 seconds gives 5; the z move below, 0.2 in the same time,
    // gives 10.
    EXPECT_NEAR(rb.velocity().x, 5.0f, 1e-3f);
    rb.MovePosition({0.1f, 0, 0.2f});
    Frames(1);
    EXPECT_NEAR(rb.velocity().z, 10.0f, 1e-3f);
    EXPECT_NEAR(go.transform().Position().z, 0.2f, 1e-6f);
}

TEST_F(PhysicsScene, AttachedRigidbodyFollowsTheBodysState) {
    GameObject& parent = Object("Parent", {0, 0, 0});
    Rigidbody& rb = Body(parent, true);
    GameObject& child = Object("Child", {0, 0, 0}, &parent.transform());
    SphereCollider& sphere = Sphere(child, 0.5f);
    scene.Load();
    EXPECT_EQ(sphere.attachedRigidbody(), &rb);
    // Switching the body off and on shows in the collider without a step, while the re-parenting
    // below is checked after one.
    rb.SetEnabled(false);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
    rb.SetEnabled(true);
    EXPECT_EQ(sphere.attachedRigidbody(), &rb);
    child.transform().SetParent(nullptr);
    Frames(1);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
