/*
 * Drives navigation agents through whole scenes and checks what a caller can observe: position,
 * velocity, remaining distance, path state and logged messages. The tests place floors, obstacles
 * and agents first, then load the scene, then give destinations and step frames of one fixed step
 * each. A destination is accepted or refused at once, but its path is planned in a later step, so
 * the distance means nothing while the path is pending. Other tests cover what the mesh leaves
 * out, builds that fail, and agents that leave, join late, exceed the crowd or are replaced by a
 * reload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "nav_fixture.h"
#include "support/log_capture.h"

namespace engine::testing {
namespace {

// The same step that the fixture passes to Frame, so distance moved in one step divided by DT is a
// speed in metres per second.
constexpr float DT = Time::DEFAULT_FIXED_DELTA;

// The bare box of the wall in RoomWithWall, without the agent's radius round it. Height is
// ignored, and a point exactly on a face counts as outside.
bool InsideWall(Vector3 p) {
    return std::abs(p.x) < 6.0f && std::abs(p.z) < 0.5f;
}

TEST_F(NavScene, WalksRoundTheWallToItsDestinationWithTheDistanceFalling) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    // Negative until the first planned distance is read, which makes it the mark for "not measured
    // yet".
    float first = -1.0f;
    float last = 1e9f;
    int arrivedAt = -1;
    for (int step = 1; step <= 1000 && arrivedAt < 0; ++step) {
        Steps(1);
        const Vector3 p = agent.transform().Position();
        ASSERT_FALSE(InsideWall(p)) << "step " << step << " at (" << p.x << ", " << p.z << ")";
        // While the path is pending the distance reads 0, which would pass for arrival below and
        // spoil `first`.
        if (agent.pathPending()) continue;
        if (first < 0.0f) first = agent.remainingDistance();
        // Compared every 25 steps, half a second of walking, so that a small rise between two
        // neighbouring steps does not fail the test.
        if (step % 25 == 0) {
            EXPECT_LT(agent.remainingDistance(), last) << "step " << step;
            last = agent.remainingDistance();
        }
        if (agent.remainingDistance() < 0.2f) arrivedAt = step;
    }
    ASSERT_GT(arrivedAt, 0) << "still " << agent.remainingDistance() << " m to go";
    // Round a 12 m wall from 5 m in front of it to 5 m behind: well over the straight 10 m.
    EXPECT_GT(first, 14.0f);
    // By way of the wall's corners the route is 7.5 m to (6, -0.5), 1 m past the end and 7.5 m on
    // to the goal: 16 m. Keeping a radius clear of the corners adds a little.
    EXPECT_LT(first, 18.0f);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {0, 0, 5}), 0.25f);
    Steps(100);
    EXPECT_LT(agent.velocity().Magnitude(), 0.05f);
}

TEST_F(NavScene, SpeedsUpAtItsAccelerationToItsSpeedAndNoFaster) {
    Floor({30, 1, 30});
    NavMeshAgent& agent = Agent({-10, 0, 0});
    agent.speed = 2.0f;
    agent.acceleration = 4.0f;
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({10, 0, 0}));
    float previous = 0.0f;
    float fastest = 0.0f;
    for (int step = 0; step < 300; ++step) {
        Steps(1);
        const float v = agent.velocity().Magnitude();
        // With these settings a step may add at most 4 * 0.02 = 0.08 m/s. The difference is
        // signed, so only speeding up is bounded, not braking.
        EXPECT_LE(v - previous, agent.acceleration * DT + 1e-4f) << "step " << step;
        fastest = std::max(fastest, v);
        previous = v;
    }
    EXPECT_LE(fastest, 2.0f + 1e-3f);
    // The lower bound keeps the test from passing with an agent that barely moves. Full speed
    // takes 0.5 s, and the 6 s run covers under 12 of the 20 m, so the agent has time to cruise
    // before it must brake.
    EXPECT_GT(fastest, 1.9f);
}

// A spot beside a building lies on the mesh's edge; the agent must get there, not hover a radius
// short of it.
TEST_F(NavScene, ReachesADestinationOnTheEdgeOfAnObstacle) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, 5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({2, 0, 0.6f}));  // inside the wall's margin: snapped onto the edge
    ASSERT_GT(StepsUntilArrived(agent, 300), 0) << "still " << agent.remainingDistance() << " m to go";
    // Measured against the snapped destination that the agent reports, not the point asked for,
    // which lies within the wall's margin.
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), agent.destination()), 0.2f);
}

TEST_F(NavScene, AnUnreachableDestinationIsWalkedToTheNearestReachablePoint) {
    Floor({8, 1, 8}, {-6, 0, 0});
    Floor({8, 1, 8}, {6, 0, 0});  // across a 4 m gap
    NavMeshAgent& agent = Agent({-6, 0, 0});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({6, 0, 0}));
    ASSERT_GT(StepsUntilArrived(agent, 400), 0);
    const Vector3 p = agent.transform().Position();
    // The near floor spans x = -10 to -2, and the mesh ends one agent radius short of that edge.
    // The closest reachable point to x = 6 is therefore on that line, level with the goal in z.
    EXPECT_NEAR(p.x, -2.0f - nav.Settings().agentRadius, 0.3f);
    EXPECT_NEAR(p.z, 0.0f, 0.3f);
}

// Four walkers sent to one spot end up pressing on each other round it; the ones held in place
// stand, as far as their velocity tells, so that a caller does not animate them walking.
TEST_F(NavScene, WalkersHeldInPlaceByOthersReportNoVelocity) {
    Floor({20, 1, 20});
    std::vector<NavMeshAgent*> agents;
    // The low bit of i picks the side in x and the next one the side in z, which gives the four
    // corners of a 12 m square round the goal.
    for (int i = 0; i < 4; ++i) agents.push_back(&Agent({i % 2 ? 6.0f : -6.0f, 0, i / 2 ? 6.0f : -6.0f}));
    scene.Load();
    for (NavMeshAgent* a : agents) ASSERT_TRUE(a->SetDestination({0, 0, 0}));
    // Ten seconds, several times what the walk of about 8.5 m needs, so the crowd has settled
    // before it is measured.
    Steps(500);
    for (NavMeshAgent* a : agents) {
        const Vector3 before = a->transform().Position();
        Steps(1);
        const float moved = Vector3::Distance(a->transform().Position(), before);
        // The reported velocity must be the movement that really took place in the step, not the
        // one steering wished for: a blocked walker wants to move but covers no ground.
        EXPECT_NEAR(a->velocity().Magnitude(), moved / DT, 1e-3f);
    }
    int standing = 0;
    for (NavMeshAgent* a : agents) standing += a->velocity().Magnitude() < 0.05f ? 1 : 0;
    EXPECT_EQ(standing, 4);
}

TEST_F(NavScene, APathIsPendingUntilAFixedStepPlansIt) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    // Before a destination is given the agent has no path, and its distance is 0 here too.
    // Distance alone thus cannot tell idle, pending and arrived apart.
    EXPECT_FALSE(agent.pathPending());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    ASSERT_TRUE(agent.SetDestination({3, 0, 5}));
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);  // not yet measured: a caller must not take it as arrival
    int steps = 0;
    // The cap ends the loop if the path is never planned; the check after it then reports the
    // failure.
    while (agent.pathPending() && steps < 10) {
        Steps(1);
        ++steps;
    }
    EXPECT_FALSE(agent.pathPending());
    // The straight line to the goal is already about 10.4 m, and the way round the wall's end is
    // longer still.
    EXPECT_GT(agent.remainingDistance(), 10.0f);
}

TEST_F(NavScene, TheDestinationIsSnappedOntoTheMeshAndFarPointsAreRefused) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({2, 1.5f, 5}));  // above the floor
    EXPECT_NEAR(agent.destination().y, 0.0f, 0.15f);
    const Vector3 kept = agent.destination();
    EXPECT_FALSE(agent.SetDestination({0, 0, 60}));  // far off the floor
    // A NaN coordinate must be refused like a point that is too far away, before it can reach the
    // agent's state.
    EXPECT_FALSE(agent.SetDestination({std::nanf(""), 0, 0}));
    // Exact equality: a refused call leaves the earlier destination and its path as they were.
    EXPECT_EQ(agent.destination(), kept);
    EXPECT_TRUE(agent.hasPath());
}

// The obstacle's top is never walkable: a point on it is taken to the floor beside it.
TEST_F(NavScene, AnObstacleTopIsNotPartOfTheMesh) {
    Floor({20, 1, 20});
    Obstacle({0, 0, 0}, {3, 1, 3});
    scene.Load();
    const std::optional<Vector3> p = nav.SamplePosition({0, 1.0f, 0});
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, 0.0f, 0.15f);
    // A point is outside the square once either coordinate passes its half size, hence the larger
    // of the two. One cell is allowed for the rounding of the mesh to its grid.
    EXPECT_GE(std::max(std::abs(p->x), std::abs(p->z)), 1.5f + nav.Settings().agentRadius - nav.Settings().cellSize);
}

struct FootprintCase {
    const char* name;
    float yaw;
    // When set, the obstacle's own size stays small and a BoxCollider carries the real dimensions.
    bool fromBoxCollider;
    Vector3 inside;  // a world point well inside the turned wall's footprint
};

// NavScene already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
struct ObstacleFootprint : NavScene, ::testing::WithParamInterface<FootprintCase> {};

// A point inside a wall (12 x 1 m, turned or not, sized by itself or by its BoxCollider) is taken
// to the floor beside it, at least the agent radius out, less a cell of rounding.
TEST_P(ObstacleFootprint, KeepsTheMeshOutOfTheTurnedBoxAndItsMargin) {
    const FootprintCase& c = GetParam();
    scene.AddSystem<PhysicsWorld>();
    Floor({20, 1, 20});
    // In the collider case the obstacle's own box is only 1 m wide. Were that size used, the point
    // at x = 4 would lie on open floor, come back nearly unmoved and fail the check below.
    NavMeshObstacle& wall = Obstacle({0, 0, 0}, c.fromBoxCollider ? Vector3{1, 2, 1} : Vector3{12, 2, 1}, c.yaw);
    if (c.fromBoxCollider) {
        wall.gameObject().AddComponent<BoxCollider>().size = {12, 2, 1};
        wall.useBoxCollider = true;
    }
    scene.Load();
    const std::optional<Vector3> p = nav.SamplePosition(c.inside);
    ASSERT_TRUE(p.has_value());
    // Taking the point into the wall's own frame undoes the yaw, so one check against the 12 x 1
    // box serves all the cases.
    const Vector3 local = wall.transform().InverseTransformPoint(*p);
    const float margin = nav.Settings().agentRadius - nav.Settings().cellSize;
    EXPECT_TRUE(std::abs(local.x) >= 6.0f + margin || std::abs(local.z) >= 0.5f + margin)
        << "(" << p->x << ", " << p->z << ") is local (" << local.x << ", " << local.z << ")";
}

// Each inside point lies on the wall's long axis, about 4 m from the centre. A yaw of 45 degrees
// turns +x toward -z, so {3, 0, -3} is about 4.24 along the turned wall; unturned, it would be
// clear of it.
INSTANTIATE_TEST_SUITE_P(Walls, ObstacleFootprint,
                         ::testing::Values(FootprintCase{"AlongX", 0, false, {4, 0, 0}},
                                           FootprintCase{"TurnedAQuarter", 90, false, {0, 0, 4}},
                                           FootprintCase{"TurnedAnEighth", 45, false, {3, 0, -3}},
                                           FootprintCase{"SizedByItsBoxCollider", 0, true, {4, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

// `floor` and `coveringObstacle` choose what the scene holds, and `reason` is the text expected
// both in the system's error and in the logged line.
struct FailedMeshCase {
    const char* name;
    bool floor;
    bool coveringObstacle;
    const char* reason;
};

struct FailedMesh : NavScene, ::testing::WithParamInterface<FailedMeshCase> {};

TEST_P(FailedMesh, LogsOneErrorAndTheAgentsStandStill) {
    const FailedMeshCase& c = GetParam();
    if (c.floor) Floor({10, 1, 10});
    // At 12 x 12 m it reaches past the 10 x 10 m floor on all sides, so a floor is marked but none
    // of it is left to walk on.
    if (c.coveringObstacle) Obstacle({0, 0, 0}, {12, 2, 12});
    NavMeshAgent& agent = Agent({1, 0, 1});
    testing_support::LogCapture log(spdlog::level::err);
    scene.Load();
    Steps(3);
    EXPECT_FALSE(agent.SetDestination({3, 0, 3}));
    EXPECT_FALSE(agent.Warp({2, 0, 2}));
    Steps(3);
    EXPECT_EQ(nav.State(), NavMeshSystem::MeshState::Failed);
    EXPECT_NE(nav.Error().find(c.reason), std::string::npos) << nav.Error();
    const std::vector<std::string> lines = log.Lines();
    // One line in all: neither the further steps nor the refused SetDestination and Warp may log
    // the error again.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    // Exact, since an agent without a mesh must not be nudged or snapped at all.
    EXPECT_EQ(agent.transform().Position(), (Vector3{1, 0, 1}));
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.pathPending());
}

INSTANTIATE_TEST_SUITE_P(Scenes, FailedMesh,
                         ::testing::Values(FailedMeshCase{"NoFloorMarked", false, false, "no walkable floor"},
                                           FailedMeshCase{"FloorAllCovered", true, true, "no walkable area"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavScene, AnAgentAwayFromTheMeshIsToldAndStandsStill) {
    Floor({10, 1, 10});
    NavMeshAgent& agent = Agent({40, 0, 40});
    testing_support::LogCapture log;
    scene.Load();
    Steps(2);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({0, 0, 0}));
    EXPECT_EQ(agent.transform().Position(), (Vector3{40, 0, 40}));
    const std::vector<std::string> lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("not near the navigation mesh"), std::string::npos) << lines[0];
}

// An agent made during play joins where its transform is put, even when it was made away from
// the mesh first, as a prefab made at the origin and then placed would be.
TEST_F(NavScene, AnAgentMadeAwayFromTheMeshJoinsOncePlacedOnIt) {
    Floor({10, 1, 10});
    scene.Load();
    // Builds the mesh before the agent exists, so the agent is a late joiner and not part of the
    // scene's start.
    ASSERT_TRUE(nav.EnsureBuilt());
    // Made before the agent so that the message about its first, misplaced position is counted.
    testing_support::LogCapture log;
    NavMeshAgent& agent = Agent({40, 0, 40}, "Spawned");
    Steps(1);
    EXPECT_FALSE(agent.isOnNavMesh());
    agent.transform().SetPosition({2, 0, 2});
    Steps(1);
    ASSERT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({-3, 0, -3}));
    ASSERT_GT(StepsUntilArrived(agent, 300), 0);
    EXPECT_EQ(log.Lines().size(), 1u);  // told once, not at every step it stood off the mesh
}

// A helper hidden until it is bought: the mesh is built at start all the same, and the agent
// joins it the moment it shows.
TEST_F(NavScene, TheMeshIsBuiltAtTheFirstStepWhileTheOnlyAgentIsHidden) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    agent.gameObject().SetActive(false);
    scene.Load();
    Steps(1);
    EXPECT_EQ(nav.State(), NavMeshSystem::MeshState::Ready);
    agent.gameObject().SetActive(true);
    // No step runs between showing the agent and this check: joining happens within SetActive, and
    // a destination can be given straight away.
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_TRUE(agent.SetDestination({0, 0, 5}));
}

TEST_F(NavScene, WarpMovesAtOnceAndDropsThePath) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Steps(30);
    // Makes sure the agent is really walking, or the zero velocity after the warp would prove
    // nothing.
    ASSERT_GT(agent.velocity().Magnitude(), 0.5f);
    ASSERT_TRUE(agent.Warp({5, 0.5f, 5}));
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {5, 0, 5}), 0.15f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity(), Vector3{});
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    const Vector3 landed = agent.transform().Position();
    // Had any of the old path survived the warp, the agent would walk off during these steps.
    Steps(30);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), landed), 1e-3f);
    EXPECT_FALSE(agent.Warp({50, 0, 50}));
    // A refused warp leaves the agent exactly where it stood.
    EXPECT_EQ(agent.transform().Position(), landed);
}

// Placing the transform by hand is a warp that keeps the destination.
TEST_F(NavScene, MovingTheTransformByHandWalksOnFromThere) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Steps(20);
    // Across the wall from where the agent is, so the route planned from the old place no longer
    // fits and must be found afresh.
    agent.transform().SetPosition({8, 0, 3});
    Steps(1);
    // The step after the move may already include some walking, at most 0.07 m at 3.5 m/s, so the
    // match is not exact.
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {8, 0, 3}), 0.2f);
    ASSERT_GT(StepsUntilArrived(agent, 400), 0);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {0, 0, 5}), 0.25f);
}

TEST_F(NavScene, StopsAtItsStoppingDistance) {
    Floor({30, 1, 30});
    NavMeshAgent& agent = Agent({-8, 0, 0});
    agent.stoppingDistance = 3.0f;
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    // Ten seconds is about twice what the 16 m would take, so the agent has long since come to
    // rest.
    Steps(500);
    EXPECT_LT(agent.velocity().Magnitude(), 0.01f);
    EXPECT_LE(agent.remainingDistance(), 3.0f);
    EXPECT_GT(agent.remainingDistance(), 1.5f);  // braked there, did not walk on to the destination
    // Standing at the stopping distance does not drop the path, unlike ResetPath or a warp.
    EXPECT_TRUE(agent.hasPath());
}

TEST_F(NavScene, AStoppedAgentStandsAndWalksOnWhenReleased) {
    Floor({30, 1, 30});
    NavMeshAgent& agent = Agent({-8, 0, 0});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    Steps(50);
    agent.SetStopped(true);
    Steps(50);  // braking from 3.5 m/s at 8 m/s² takes under half a second
    const Vector3 stood = agent.transform().Position();
    Steps(25);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), stood), 1e-3f);
    EXPECT_LT(agent.velocity().Magnitude(), 1e-3f);
    EXPECT_TRUE(agent.hasPath());
    // The distance is still measured while stopped: after about a second of walking, most of the
    // 16 m remains.
    EXPECT_GT(agent.remainingDistance(), 5.0f);
    agent.SetStopped(false);
    ASSERT_GT(StepsUntilArrived(agent, 400), 0);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {8, 0, 0}), 0.25f);
}

TEST_F(NavScene, ResetPathBrakesToStand) {
    Floor({30, 1, 30});
    NavMeshAgent& agent = Agent({-8, 0, 0});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({8, 0, 0}));
    Steps(50);
    agent.ResetPath();
    EXPECT_FALSE(agent.hasPath());
    Steps(50);
    EXPECT_LT(agent.velocity().Magnitude(), 1e-3f);
    // One second at up to 3.5 m/s and then braking covers under 5 of the 8 m to x = 0. An agent
    // that had kept walking would be past it.
    EXPECT_LT(agent.transform().Position().x, 0.0f);
}

TEST_F(NavScene, TurnsTowardItsVelocityAtItsAngularSpeed) {
    Floor({30, 1, 30});
    NavMeshAgent& turning = Agent({0, 0, -6}, "Turning");
    NavMeshAgent& fixed = Agent({0, 0, 6}, "Fixed");
    // Zero turns off the turning but not the walking, so this agent slides along +x while it faces
    // +z.
    fixed.angularSpeed = 0.0f;
    scene.Load();
    ASSERT_TRUE(turning.SetDestination({10, 0, -6}));  // along +x; both face +z
    ASSERT_TRUE(fixed.SetDestination({10, 0, 6}));
    Steps(10);
    // At most 120°/s over the 0.2 s: from +z toward +x by no more than 24°.
    EXPECT_LE(Vector3::Angle(Vector3::Forward(), turning.transform().Forward()), 24.0f + 0.1f);
    // The lower bound shows that turning has begun, which the upper limit alone would not.
    EXPECT_GT(Vector3::Angle(Vector3::Forward(), turning.transform().Forward()), 5.0f);
    Steps(90);
    // After 2 s in all the limit allows 240 degrees, more than enough for the quarter turn.
    EXPECT_GT(Vector3::Dot(turning.transform().Forward(), Vector3::Right()), 0.99f);
    EXPECT_EQ(fixed.transform().Rotation(), Quaternion::Identity());
}

TEST_F(NavScene, ASwitchedOffAgentLeavesTheCrowdAndRejoinsOnItsWay) {
    RoomWithWall();
    NavMeshAgent& agent = Agent({0, 0, -5});
    scene.Load();
    ASSERT_TRUE(agent.SetDestination({0, 0, 5}));
    Steps(20);
    agent.gameObject().SetActive(false);
    EXPECT_FALSE(agent.isOnNavMesh());
    const Vector3 left = agent.transform().Position();
    Steps(20);
    // Switched off, the agent is no longer moved by the crowd, so its transform stays bit for bit
    // the same.
    EXPECT_EQ(agent.transform().Position(), left);
    agent.gameObject().SetActive(true);
    EXPECT_TRUE(agent.isOnNavMesh());
    // No new SetDestination is made: the destination outlives the time switched off, and the path
    // is taken up again from it.
    ASSERT_GT(StepsUntilArrived(agent, 800), 0);
    EXPECT_LT(Vector3::Distance(agent.transform().Position(), {0, 0, 5}), 0.25f);
}

// Builds its own scene because the fixture adds its NavMeshSystem with default settings, and this
// one needs a crowd limited to two.
TEST(NavMeshCrowd, AnAgentBeyondTheCrowdsSizeIsToldAndStandsStill) {
    Scene scene;
    NavMeshBuildSettings settings;
    settings.maxAgents = 2;
    scene.AddSystem<NavMeshSystem>(settings);
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<NavMeshSurface>().size = {20, 1, 20};
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        GameObject& go = scene.CreateGameObject("Agent" + std::to_string(i));
        go.transform().SetPosition({-5.0f + 5.0f * i, 0, -5});
        agents.push_back(&go.AddComponent<NavMeshAgent>());
    }
    testing_support::LogCapture log;
    scene.Load();
    scene.Frame(DT);
    EXPECT_TRUE(agents[0]->isOnNavMesh());
    EXPECT_TRUE(agents[1]->isOnNavMesh());
    // Places go in the order the agents were made, so the third is the one left out.
    EXPECT_FALSE(agents[2]->isOnNavMesh());
    EXPECT_FALSE(agents[2]->SetDestination({0, 0, 5}));
    const std::vector<std::string> lines = log.Lines();
    // The refused SetDestination adds no second line to the one about the full crowd.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("crowd full"), std::string::npos) << lines[0];
}

// A reload drops the old scene's mesh and agents; the new scene builds and walks its own.
TEST_F(NavScene, AReloadBuildsTheNewScenesMesh) {
    scene.SetBuilder([](Scene& s) {
        GameObject& floor = s.CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<NavMeshSurface>().size = {20, 1, 20};
        GameObject& walker = s.CreateGameObject("Walker");
        walker.transform().SetPosition({-5, 0, 0});
        walker.AddComponent<NavMeshAgent>();
    });
    scene.Load();
    // Looks the walker up by name on each call, since a reload replaces the object and a pointer
    // kept from before must not be used after it.
    auto walker = [&] { return scene.Find("Walker")->GetComponent<NavMeshAgent>(); };
    ASSERT_TRUE(walker()->SetDestination({5, 0, 0}));
    Steps(30);
    scene.RequestReload();
    // The request is carried out by the time this frame ends, and the checks that follow see the
    // new scene.
    Steps(1);
    EXPECT_EQ(nav.AgentCount(), 1u);
    NavMeshAgent* fresh = walker();
    // Back at the start exactly: the old walker had been under way for 30 steps, and the new one
    // inherits neither its place nor its destination.
    EXPECT_EQ(fresh->transform().Position(), (Vector3{-5, 0, 0}));
    ASSERT_TRUE(fresh->SetDestination({5, 0, 0}));
    EXPECT_EQ(nav.State(), NavMeshSystem::MeshState::Ready);
    ASSERT_GT(StepsUntilArrived(*fresh, 400), 0);
}

}  // namespace
}  // namespace engine::testing
