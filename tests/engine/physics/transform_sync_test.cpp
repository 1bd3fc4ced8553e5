// The physics notices a change of a collider's or body's world transform from the transform's
// versions: changes made far up the chain, re-parenting and its own write-back included.
#include <ostream>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace engine::testing {
namespace {

enum class AncestorChange { RootMoved, RootTurned, MiddleMoved, RootReparentedUnderMovedCarrier };

struct AncestorCase {
    const char* name;
    // With depth 3 the chain is root, middle and area.
    int depth;  // links from the root down to the area's object, the area's own included
    AncestorChange change;
};
// GoogleTest finds this by its name and the argument's type, and prints the case's name instead of
// the raw bytes of the struct.
void PrintTo(const AncestorCase& c, std::ostream* os) { *os << c.name; }

struct AreaFollowsAncestor : PhysicsScene, ::testing::WithParamInterface<AncestorCase> {};

TEST_P(AreaFollowsAncestor, EntersAndExitsWithTheChain) {
    const AncestorCase& c = GetParam();
    // The target of the first change: each case must bring the area, which starts away from it, to
    // x = 3.
    GameObject& ball = Object("Ball", {3, 0, 0});
    Body(ball, true);
    Sphere(ball, 0.1f);
    // Has neither body nor collider, so it can affect the area just through its transform.
    GameObject& carrier = Object("Carrier", {3, 0, 0});
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < c.depth; ++i) {
        // Each link hangs under the one before and sits at the origin, so front() is the root and
        // back() the area.
        GameObject& link = Object(i + 1 == c.depth ? "Area" : "Link", {0, 0, 0}, parent);
        chain.push_back(&link.transform());
        parent = &link.transform();
    }
    Box(chain.back()->gameObject(), {1, 1, 1}, true);
    // Turning the root would not move an area at the root's own position, so this case needs an
    // offset to swing round.
    if (c.change == AncestorChange::RootTurned) chain.back()->SetLocalPosition({0, 0, 3});
    scene.Load();
    Frames(2);
    // Makes sure that the pair seen later comes from the change and was not there from the start.
    ASSERT_EQ(world.TriggerPairCount(), 0u);

    Transform& root = *chain.front();
    switch (c.change) {
        case AncestorChange::RootMoved: root.SetPosition({3, 0, 0}); break;
        case AncestorChange::RootTurned: root.SetLocalEulerAngles({0, 90, 0}); break;  // +z turns into +x
        // Integer division picks link 1 of 3, the area's parent, or link 10 of 20.
        case AncestorChange::MiddleMoved: chain[chain.size() / 2]->SetLocalPosition({3, 0, 0}); break;
        // Passing false keeps the local pose, so the root at local zero jumps to the carrier's x =
        // 3.
        case AncestorChange::RootReparentedUnderMovedCarrier: root.SetParent(&carrier.transform(), false); break;
    }
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 1u) << "the area did not follow the change";

    carrier.transform().SetPosition({-3, 0, 0});
    // Takes the area away from the ball in all four cases: to x = -6 if the root was moved, to -6
    // + 3 = -3 if it was turned or the middle moved, and to -3 - 6 = -9 under the carrier.
    root.SetLocalPosition({-6, 0, 0});
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 0u) << "the area did not follow the second change";
}

INSTANTIATE_TEST_SUITE_P(
    Chains, AreaFollowsAncestor,
    ::testing::Values(AncestorCase{"GrandparentMoved", 3, AncestorChange::RootMoved},
                      AncestorCase{"GrandparentTurned", 3, AncestorChange::RootTurned},
                      AncestorCase{"ParentMoved", 3, AncestorChange::MiddleMoved},
                      AncestorCase{"GrandparentReparented", 3, AncestorChange::RootReparentedUnderMovedCarrier},
                      AncestorCase{"DeepRootMoved", 20, AncestorChange::RootMoved},
                      AncestorCase{"DeepRootTurned", 20, AncestorChange::RootTurned},
                      AncestorCase{"DeepMiddleMoved", 20, AncestorChange::MiddleMoved},
                      AncestorCase{"DeepRootReparented", 20, AncestorChange::RootReparentedUnderMovedCarrier}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, BodyWriteBackReachesTheCachedTransformsBelowIt) {
    GameObject& body = Object("Body", {0, 10, 0});
    Body(body, false, true);
    Sphere(body, 0.2f);
    // Positions are in world space, so the arm is 1 ahead of the body in z and the hand another
    // 0.5 aside in x. These are the offsets checked below.
    GameObject& arm = Object("Arm", {0, 10, 1}, &body.transform());
    GameObject& hand = Object("Hand", {0.5f, 10, 1}, &arm.transform());
    SphereCollider& grip = Sphere(hand, 0.1f, true);
    scene.Load();
    float lastY = hand.transform().Position().y;
    for (int frame = 0; frame < 20; ++frame) {
        // What a renderer reads every frame: the caches are fresh when the step writes the pose.
        (void)hand.transform().Position();
        (void)grip.Bounds();
        Frames(1);
        const Vector3 b = body.transform().Position();
        const Vector3 h = hand.transform().Position();
        // The offsets stay fixed in world space as long as the body falls without turning, and
        // nothing is in its way.
        EXPECT_NEAR(h.x, b.x + 0.5f, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(h.y, b.y, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(h.z, b.z + 1.0f, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(grip.Bounds().center.y, h.y, 1e-4f) << "frame " << frame;
        // A cached position that missed the write-back would repeat the last height, so the hand
        // has to be strictly lower after each step.
        EXPECT_LT(h.y, lastY) << "frame " << frame;
        lastY = h.y;
    }
    // 20 frames are 0.4 seconds, a fall of about 0.5 * 9.81 * 0.4^2 = 0.78 from y = 10.
    EXPECT_LT(lastY, 9.5f) << "the body never fell";
}

TEST_F(PhysicsScene, KinematicBodyCarriedByAnObjectWithoutABodyIsPushedWhenTheCarrierMoves) {
    GameObject& area = Object("Area", {5, 0, 0});
    Box(area, {1, 1, 1}, true);
    GameObject& carrier = Object("Carrier", {0, 0, 0});
    GameObject& rider = Object("Rider", {0, 0, 0}, &carrier.transform());
    Body(rider, true);
    Sphere(rider, 0.2f);
    scene.Load();
    Frames(1);
    ASSERT_EQ(world.TriggerPairCount(), 0u);
    // The rider's local position does not change here; just its world position does, from x = 0 to
    // 5, where the area is.
    carrier.transform().SetPosition({5, 0, 0});
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), 1u);
}

TEST_F(PhysicsScene, ColliderMovedIntoABodysSubtreeJoinsTheBody) {
    GameObject& body = Object("Body", {0, 0, 0});
    Rigidbody& rb = Body(body, true);
    // Stands between the body and the item without a body of its own, so the item has to find its
    // body two links up.
    GameObject& backpack = Object("Backpack", {0, 1, 0}, &body.transform());
    GameObject& item = Object("Item", {4, 0, 0});
    SphereCollider& sphere = Sphere(item, 0.2f, true);
    scene.Load();
    Frames(1);
    ASSERT_EQ(sphere.attachedRigidbody(), nullptr);
    // Keeps the local position (4, 0, 0), which puts the item at (4, 1, 0) in the world.
    item.transform().SetParent(&backpack.transform(), false);
    Frames(1);
    EXPECT_EQ(sphere.attachedRigidbody(), &rb);
    item.transform().SetParent(nullptr);
    // The step lets the world notice the new parent before the attached body is read again.
    Frames(1);
    EXPECT_EQ(sphere.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
