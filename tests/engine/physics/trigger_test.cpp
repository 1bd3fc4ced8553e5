#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "physics_fixture.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// ---------------------------------------------------------------------------------------------
// Enter, stay and exit over a whole visit: the mover is placed inside on frame 3, stays three
// frames, and its visit ends in one of several ways between frames 6 and 7.

enum class Ending { MoveOut, DisableMoverCollider, DeactivateMover, DestroyMover, DisableAreaCollider, ReEnable };

struct VisitCase {
    std::string name;
    bool kinematic;
    bool moverIsTrigger;  // false: a solid mover in a trigger area; true: a trigger mover over a solid block
    Ending ending;
    std::vector<std::string> area;
    std::vector<std::string> mover;
};

const std::vector<std::string> VISIT_AREA = {"enter Mover@3", "stay Mover@4", "stay Mover@5", "stay Mover@6"};
const std::vector<std::string> VISIT_MOVER = {"enter Area@3", "stay Area@4", "stay Area@5", "stay Area@6"};

std::vector<std::string> Plus(std::vector<std::string> a, std::initializer_list<std::string> more) {
    a.insert(a.end(), more);
    return a;
}

struct TriggerVisit : PhysicsScene, ::testing::WithParamInterface<VisitCase> {};

TEST_P(TriggerVisit, ReportsEnterStayAndExitToBothSides) {
    const VisitCase& c = GetParam();
    GameObject& area = Object("Area", {0, 0, 0});
    BoxCollider& areaCollider = Box(area, {2, 2, 2}, !c.moverIsTrigger);
    auto& areaLog = area.AddComponent<TriggerLog>();
    GameObject& mover = Object("Mover", {-5, 0, 0});
    Body(mover, c.kinematic);
    SphereCollider& moverCollider = Sphere(mover, 0.5f, c.moverIsTrigger);
    auto& moverLog = mover.AddComponent<TriggerLog>();
    scene.Load();

    Frames(2);
    mover.transform().SetPosition({0.5f, 0, 0});
    Frames(4);
    switch (c.ending) {
        case Ending::MoveOut: mover.transform().SetPosition({5, 0, 0}); break;
        case Ending::DisableMoverCollider: moverCollider.SetEnabled(false); break;
        case Ending::DeactivateMover: mover.SetActive(false); break;
        case Ending::DestroyMover: scene.Destroy(mover); break;
        case Ending::DisableAreaCollider: areaCollider.SetEnabled(false); break;
        case Ending::ReEnable:
            moverCollider.SetEnabled(false);
            moverCollider.SetEnabled(true);
            break;
    }
    // A destroyed mover's log goes with it; nothing reaches it after this point anyway.
    const std::vector<std::string> moverSeen = moverLog.lines;
    Frames(3);
    const std::vector<std::string>& moverLines = c.ending == Ending::DestroyMover ? moverSeen : moverLog.lines;

    EXPECT_THAT(areaLog.lines, ElementsAreArray(c.area));
    EXPECT_THAT(moverLines, ElementsAreArray(c.mover));
}

std::vector<VisitCase> VisitCases() {
    std::vector<VisitCase> cases;
    for (bool kinematic : {true, false}) {
        const char* k = kinematic ? "Kinematic" : "Dynamic";
        auto name = [&](const char* what) { return std::string(k) + what; };
        cases.push_back({name("MovesOut"), kinematic, false, Ending::MoveOut, Plus(VISIT_AREA, {"exit Mover@7"}),
                         Plus(VISIT_MOVER, {"exit Area@7"})});
        // Switched off between frames: the pair ends at once, on both sides (the mover's object
        // is still active).
        cases.push_back({name("ColliderSwitchedOff"), kinematic, false, Ending::DisableMoverCollider,
                         Plus(VISIT_AREA, {"exit Mover@6"}), Plus(VISIT_MOVER, {"exit Area@6"})});
        // A deactivated object's components hear nothing more; the area is told at once.
        cases.push_back({name("ObjectDeactivated"), kinematic, false, Ending::DeactivateMover,
                         Plus(VISIT_AREA, {"exit Mover@6"}), VISIT_MOVER});
        // Destroyed at the end of frame 7: no stay on frame 7 (it is already on its way out).
        cases.push_back({name("ObjectDestroyed"), kinematic, false, Ending::DestroyMover,
                         Plus(VISIT_AREA, {"exit Mover@7"}), VISIT_MOVER});
        cases.push_back({name("AreaSwitchedOff"), kinematic, false, Ending::DisableAreaCollider,
                         Plus(VISIT_AREA, {"exit Mover@6"}), Plus(VISIT_MOVER, {"exit Area@6"})});
        cases.push_back({name("SwitchedOffAndOnAgain"), kinematic, false, Ending::ReEnable,
                         Plus(VISIT_AREA, {"exit Mover@6", "enter Mover@7", "stay Mover@8", "stay Mover@9"}),
                         Plus(VISIT_MOVER, {"exit Area@6", "enter Area@7", "stay Area@8", "stay Area@9"})});
    }
    cases.push_back({"KinematicTriggerOverSolidMovesOut", true, true, Ending::MoveOut,
                     Plus(VISIT_AREA, {"exit Mover@7"}), Plus(VISIT_MOVER, {"exit Area@7"})});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Visits, TriggerVisit, ::testing::ValuesIn(VisitCases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// Which pairs exist: a trigger on one side, a rigid body on at least one side.

enum class Role { StaticSolid, StaticTrigger, KinematicSolid, KinematicTrigger, DynamicTrigger };

struct PairRuleCase {
    const char* name;
    Role a;
    Role b;
    bool pair;
};

struct PairRules : PhysicsScene, ::testing::WithParamInterface<PairRuleCase> {
    TriggerLog& Make(const char* name, Role role, Vector3 at) {
        GameObject& go = Object(name, at);
        const bool trigger = role == Role::StaticTrigger || role == Role::KinematicTrigger || role == Role::DynamicTrigger;
        if (role == Role::KinematicSolid || role == Role::KinematicTrigger) Body(go, true);
        if (role == Role::DynamicTrigger) Body(go, false);
        Box(go, {1, 1, 1}, trigger);
        return go.AddComponent<TriggerLog>();
    }
};

TEST_P(PairRules, PairExistsOnlyWithATriggerAndABody) {
    const PairRuleCase& c = GetParam();
    TriggerLog& a = Make("A", c.a, {0, 0, 0});
    TriggerLog& b = Make("B", c.b, {0.5f, 0, 0});
    scene.Load();
    Frames(3);
    EXPECT_EQ(world.TriggerPairCount(), c.pair ? 1u : 0u);
    if (c.pair) {
        EXPECT_THAT(a.lines, ElementsAre("enter B@1", "stay B@2", "stay B@3"));
        EXPECT_THAT(b.lines, ElementsAre("enter A@1", "stay A@2", "stay A@3"));
    } else {
        EXPECT_THAT(a.lines, IsEmpty());
        EXPECT_THAT(b.lines, IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Roles, PairRules,
    ::testing::Values(PairRuleCase{"TwoStaticTriggers", Role::StaticTrigger, Role::StaticTrigger, false},
                      PairRuleCase{"StaticSolidAndStaticTrigger", Role::StaticSolid, Role::StaticTrigger, false},
                      PairRuleCase{"KinematicSolidAndStaticSolid", Role::KinematicSolid, Role::StaticSolid, false},
                      PairRuleCase{"KinematicSolidInStaticTrigger", Role::KinematicSolid, Role::StaticTrigger, true},
                      PairRuleCase{"KinematicTriggerOverStaticSolid", Role::KinematicTrigger, Role::StaticSolid, true},
                      PairRuleCase{"KinematicTriggerInStaticTrigger", Role::KinematicTrigger, Role::StaticTrigger, true},
                      PairRuleCase{"DynamicTriggerInKinematicTrigger", Role::DynamicTrigger, Role::KinematicTrigger,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, CollidersOfOneBodyMakeNoPairWithEachOther) {
    GameObject& go = Object("Body", {0, 0, 0});
    Body(go, true);
    Box(go, {1, 1, 1});
    GameObject& child = Object("Child", {0, 0, 0}, &go.transform());
    Sphere(child, 0.5f, true);
    auto& log = child.AddComponent<TriggerLog>();
    scene.Load();
    Frames(2);
    EXPECT_EQ(world.TriggerPairCount(), 0u);
    EXPECT_THAT(log.lines, IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// Overlap is decided by the shapes, not by their bounding boxes.

struct ExactCase {
    const char* name;
    Vector3 sphereAt;  // radius 0.5 against a box of size 2 at the origin
    bool inside;
};

struct ExactOverlap : PhysicsScene, ::testing::WithParamInterface<ExactCase> {};

TEST_P(ExactOverlap, FollowsTheShapes) {
    GameObject& area = Object("Area", {0, 0, 0});
    Box(area, {2, 2, 2}, true);
    GameObject& ball = Object("Ball", GetParam().sphereAt);
    Body(ball, true);
    Sphere(ball, 0.5f);
    scene.Load();
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), GetParam().inside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExactOverlap,
                         ::testing::Values(ExactCase{"NearEdgeInBoundsOnly", {1.4f, 1.4f, 0}, false},
                                           ExactCase{"OverTheEdge", {1.3f, 1.3f, 0}, true},
                                           ExactCase{"NearCornerInBoundsOnly", {1.3f, 1.3f, 1.3f}, false},
                                           ExactCase{"OverTheCorner", {1.2f, 1.2f, 1.2f}, true},
                                           ExactCase{"JustOverTheFace", {0, 1.45f, 0}, true},
                                           ExactCase{"JustOffTheFace", {0, 1.55f, 0}, false},
                                           ExactCase{"FullyInside", {0.1f, 0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A dynamic body driven by its velocity enters on the first step whose pose overlaps.
struct EnterPosition final : Component {
    float x = 0.0f;
    bool entered = false;
    void OnTriggerEnter(Collider&) override {
        if (!entered) x = transform().Position().x;
        entered = true;
    }
};

TEST_F(PhysicsScene, MovingBodyEntersOnTheFirstOverlappingStep) {
    GameObject& area = Object("Area", {0, 0, 0});
    Box(area, {2, 2, 2}, true);
    GameObject& ball = Object("Ball", {-3.05f, 0, 0});
    Rigidbody& rb = Body(ball, false);
    Sphere(ball, 0.5f);
    auto& probe = ball.AddComponent<EnterPosition>();
    rb.SetVelocity({5, 0, 0});  // 0.1 per step; the sphere reaches the face between -1.55 and -1.45
    scene.Load();
    Frames(30);
    ASSERT_TRUE(probe.entered);
    EXPECT_NEAR(probe.x, -1.45f, 1e-3f);
}

// ---------------------------------------------------------------------------------------------
// A trigger follows its object's world transform: parent moves, rotations and scale.

struct FollowCase {
    const char* name;
    Vector3 parentPosition;
    Vector3 parentEuler;
    Vector3 parentScale;
    Vector3 childLocal;
    bool inside;  // of a small ball resting at (3, 0, 0)
};

struct TriggerFollowsTransform : PhysicsScene, ::testing::WithParamInterface<FollowCase> {};

TEST_P(TriggerFollowsTransform, AfterTheParentChanges) {
    const FollowCase& c = GetParam();
    GameObject& ball = Object("Ball", {3, 0, 0});
    Body(ball, true);
    Sphere(ball, 0.1f);
    GameObject& parent = Object("Parent", {0, 0, 0});
    GameObject& area = Object("Area", {0, 0, 0}, &parent.transform());
    Box(area, {1, 1, 1}, true);
    scene.Load();
    Frames(1);
    ASSERT_EQ(world.TriggerPairCount(), 0u);

    parent.transform().SetPosition(c.parentPosition);
    parent.transform().SetLocalEulerAngles(c.parentEuler);
    parent.transform().SetLocalScale(c.parentScale);
    area.transform().SetLocalPosition(c.childLocal);
    Frames(1);
    EXPECT_EQ(world.TriggerPairCount(), c.inside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TriggerFollowsTransform,
    ::testing::Values(FollowCase{"ParentMovedOver", {3, 0, 0}, {}, {1, 1, 1}, {}, true},
                      FollowCase{"ParentScaledOver", {}, {}, {7, 1, 1}, {}, true},
                      FollowCase{"ParentTurnedChildOnZLandsOnX", {}, {0, 90, 0}, {1, 1, 1}, {0, 0, 3}, true},
                      FollowCase{"ParentTurnedChildOnXLeaves", {}, {0, 90, 0}, {1, 1, 1}, {3, 0, 0}, false},
                      FollowCase{"ParentScaledChildOffsetScaled", {}, {}, {1.5f, 1, 1}, {2, 0, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsScene, ColliderOnAChildOfAFallingBodyMovesWithIt) {
    GameObject& floorArea = Object("FloorArea", {0, 0, 0});
    Box(floorArea, {4, 1, 4}, true);
    auto& areaLog = floorArea.AddComponent<TriggerLog>();
    GameObject& body = Object("Body", {0, 3, 0});
    Rigidbody& rb = Body(body, false, true);
    GameObject& child = Object("Child", {0, 3, 0}, &body.transform());
    SphereCollider& sphere = Sphere(child, 0.25f);
    scene.Load();
    EXPECT_EQ(sphere.attachedRigidbody(), &rb);

    int enteredAt = -1;
    for (int i = 0; i < 60 && enteredAt < 0; ++i) {
        Frames(1);
        if (!areaLog.lines.empty()) enteredAt = static_cast<int>(Frame());
    }
    ASSERT_GT(enteredAt, 0) << "the falling child never reached the area";
    // The child's sphere touches the area's top face (y = 0.5) at the step it is reported.
    EXPECT_LE(child.transform().Position().y - 0.25f, 0.5f);
    EXPECT_GT(child.transform().Position().y - 0.25f, 0.5f - 0.25f);
    EXPECT_EQ(areaLog.lines.front(), "enter Child@" + std::to_string(enteredAt));
}

// ---------------------------------------------------------------------------------------------
// Callbacks that end pairs while the pairs are being reported.

enum class Reaction { DisableOther, DestroyOther, DeactivateOther, DisableOwnCollider };

struct ReactOnEnter final : Component {
    Reaction reaction = Reaction::DisableOther;
    void OnTriggerEnter(Collider& other) override {
        switch (reaction) {
            case Reaction::DisableOther: other.SetEnabled(false); break;
            case Reaction::DestroyOther: scene().Destroy(other.gameObject()); break;
            case Reaction::DeactivateOther: other.gameObject().SetActive(false); break;
            case Reaction::DisableOwnCollider: gameObject().GetComponent<Collider>()->SetEnabled(false); break;
        }
    }
};

struct ReactionCase {
    const char* name;
    Reaction reaction;
};

struct CallbackChanges : PhysicsScene, ::testing::WithParamInterface<ReactionCase> {};

TEST_P(CallbackChanges, EndPairsSafelyAndReportTheirExit) {
    GameObject& area = Object("Area", {0, 0, 0});
    Box(area, {4, 2, 2}, true);
    auto& areaLog = area.AddComponent<TriggerLog>();
    area.AddComponent<ReactOnEnter>().reaction = GetParam().reaction;
    const char* names[] = {"M0", "M1", "M2"};
    for (int i = 0; i < 3; ++i) {
        GameObject& m = Object(names[i], {-1.0f + i, 0, 0});
        Body(m, true);
        Sphere(m, 0.3f);
    }
    scene.Load();
    Frames(3);

    if (GetParam().reaction == Reaction::DisableOwnCollider) {
        // The first enter switches the area off: every pair ends with it. The enters still queued
        // for the other movers are dropped, and so are their exits: they were never announced.
        ASSERT_EQ(areaLog.lines.size(), 2u);
        EXPECT_EQ(areaLog.lines[0].substr(0, 6), "enter ");
        EXPECT_EQ(areaLog.lines[1], "exit " + areaLog.lines[0].substr(6));
    } else {
        // Every mover is announced, then each one's exit follows the enters (pair order is by
        // handle, so the order among the movers is not fixed).
        ASSERT_EQ(areaLog.lines.size(), 6u);
        const std::vector<std::string> enters(areaLog.lines.begin(), areaLog.lines.begin() + 3);
        const std::vector<std::string> exits(areaLog.lines.begin() + 3, areaLog.lines.end());
        EXPECT_THAT(enters, UnorderedElementsAre("enter M0@1", "enter M1@1", "enter M2@1"));
        EXPECT_THAT(exits, UnorderedElementsAre("exit M0@1", "exit M1@1", "exit M2@1"));
    }
    EXPECT_EQ(world.TriggerPairCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Reactions, CallbackChanges,
                         ::testing::Values(ReactionCase{"DisableOther", Reaction::DisableOther},
                                           ReactionCase{"DestroyOther", Reaction::DestroyOther},
                                           ReactionCase{"DeactivateOther", Reaction::DeactivateOther},
                                           ReactionCase{"DisableOwnCollider", Reaction::DisableOwnCollider}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsWithoutWorld, CollidersAndBodiesDoNothing) {
    Scene scene;
    GameObject& a = scene.CreateGameObject("A");
    a.AddComponent<BoxCollider>().isTrigger = true;
    auto& log = a.AddComponent<TriggerLog>();
    GameObject& b = scene.CreateGameObject("B");
    Rigidbody& rb = b.AddComponent<Rigidbody>();
    b.AddComponent<SphereCollider>();
    rb.SetVelocity({1, 0, 0});
    scene.Load();
    for (int i = 0; i < 3; ++i) scene.Frame(0.02f);
    EXPECT_THAT(log.lines, IsEmpty());
    EXPECT_EQ(b.transform().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(rb.velocity(), Vector3(1, 0, 0));
}


// Resting pairs keep their contact result while other objects move and are measured afresh.
TEST_F(PhysicsScene, RestingPairStaysWhileAnotherObjectMoves) {
    GameObject& area = Object("Area", {0, 0, 0});
    Box(area, {2, 2, 2}, true);
    auto& areaLog = area.AddComponent<TriggerLog>();
    GameObject& resting = Object("Resting", {0.5f, 0, 0});
    Body(resting, true);
    Sphere(resting, 0.3f);
    GameObject& passer = Object("Passer", {-3, 0, 0});
    Body(passer, true);
    Sphere(passer, 0.3f);
    scene.Load();
    Frames(1);
    for (int i = 0; i < 10; ++i) {
        passer.transform().SetPosition({-3.0f + 0.6f * i, 0, 0});
        Frames(1);
    }
    int restingStays = 0;
    for (const std::string& line : areaLog.lines) restingStays += line.rfind("stay Resting@", 0) == 0;
    EXPECT_EQ(restingStays, 10);
    EXPECT_EQ(areaLog.lines.front(), "enter Resting@1");
    EXPECT_EQ(std::count(areaLog.lines.begin(), areaLog.lines.end(), "exit Resting@" + std::to_string(Frame())), 0);
}


// Sliding slowly off an edge: contact points remembered from earlier steps must not keep the
// pair alive once the shapes have parted.
struct ExitPosition final : Component {
    float x = 0.0f;
    bool exited = false;
    void OnTriggerExit(Collider&) override {
        if (!exited) x = transform().Position().x;
        exited = true;
    }
};

struct SlideCase {
    const char* name;
    bool box;          // a unit box, else a sphere of radius 0.5
    float exitAfter;   // the x at which the shapes part
};

struct SlideOffAnEdge : PhysicsScene, ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideOffAnEdge, ExitsWhereTheShapesPart) {
    GameObject& area = Object("Area", {0, 0, 0});
    Box(area, {2, 2, 2}, true);
    GameObject& mover = Object("Mover", {0, 1.4f, 0});  // 0.1 into the top face
    Body(mover, true);
    if (GetParam().box) {
        Box(mover, {1, 1, 1});
    } else {
        Sphere(mover, 0.5f);
    }
    auto& probe = mover.AddComponent<ExitPosition>();
    scene.Load();
    for (int i = 1; i <= 400 && !probe.exited; ++i) {
        mover.transform().SetPosition({0.005f * i, 1.4f, 0});
        Frames(1);
    }
    ASSERT_TRUE(probe.exited);
    EXPECT_GT(probe.x, GetParam().exitAfter);
    EXPECT_LT(probe.x, GetParam().exitAfter + 0.012f);
}

// Bullet keeps a box's margin inside it, which rounds its edges by 0.04 against rounded shapes:
// a sphere leaves the rounded edge (inner edge at 0.96) once (x - 0.96)^2 + 0.44^2 > 0.54^2,
// that is x > 1.273. Two boxes are measured with sharp edges: they part once x > 1.5.
INSTANTIATE_TEST_SUITE_P(Shapes, SlideOffAnEdge,
                         ::testing::Values(SlideCase{"Sphere", false, 1.273f}, SlideCase{"Box", true, 1.4999f}),
                         [](const auto& info) { return std::string(info.param.name); });


// A body kept across a reload leaves the old scene's area and enters the new one's.
TEST_F(PhysicsScene, ReloadEndsPairsWithTheOldSceneAndFindsTheNewOnes) {
    GameObject& keeper = Object("Keeper", {0, 0, 0});
    Body(keeper, true);
    Sphere(keeper, 0.5f);
    auto& log = keeper.AddComponent<TriggerLog>();
    scene.DontDestroyOnLoad(keeper);
    scene.SetBuilder([this](Scene&) { Box(Object("Area", {0, 0, 0}), {2, 2, 2}, true); });
    scene.Load();
    Frames(2);
    scene.RequestReload();
    Frames(2);
    EXPECT_THAT(log.lines, ElementsAre("enter Area@1", "stay Area@2", "stay Area@3", "exit Area@3", "enter Area@4"));
    EXPECT_EQ(world.TriggerPairCount(), 1u);
}

}  // namespace
}  // namespace engine::testing
