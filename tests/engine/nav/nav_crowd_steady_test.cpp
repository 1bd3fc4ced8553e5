// Whole-system checks of the crowd: two identical runs step in lockstep to the same bits, and a
// stepping crowd allocates nothing.
#include <DetourAlloc.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine::testing {
namespace {

// Four agents crossing a floor with pillars, each to the opposite corner, so that they meet in
// the middle and steer round each other as well as round the pillars.
struct Crossing {
    Scene scene;
    std::vector<NavMeshAgent*> agents;

    Crossing() {
        scene.AddSystem<NavMeshSystem>();
        GameObject& floor = scene.CreateGameObject("Floor");
        floor.transform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<NavMeshSurface>().size = {24, 1, 24};
        for (int i = 0; i < 4; ++i) {
            GameObject& pillar = scene.CreateGameObject("Pillar");
            pillar.transform().SetPosition({i % 2 ? 3.0f : -3.0f, 1, i / 2 ? 3.0f : -3.0f});
            pillar.transform().SetLocalEulerAngles({0, 20.0f * i, 0});
            pillar.AddComponent<NavMeshObstacle>().size = {1.5f, 2, 1.5f};
        }
        for (int i = 0; i < 4; ++i) {
            GameObject& go = scene.CreateGameObject("Agent");
            go.transform().SetPosition(Corner(i));
            agents.push_back(&go.AddComponent<NavMeshAgent>());
        }
        scene.Load();
        for (int i = 0; i < 4; ++i) agents[static_cast<size_t>(i)]->SetDestination(Corner((i + 2) % 4));
    }
    static Vector3 Corner(int i) {
        const float x = (i == 0 || i == 3) ? -9.0f : 9.0f;
        const float z = i < 2 ? -9.0f : 9.0f;
        return {x, 0, z};
    }
    void Step() { scene.Frame(Time::DEFAULT_FIXED_DELTA); }
    // FNV-1a over the positions, velocities and rotations of the agents.
    uint64_t Hash() const {
        uint64_t h = 1469598103934665603ull;
        const auto mix = [&](float v) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b) h = (h ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211ull;
        };
        for (const NavMeshAgent* a : agents) {
            const Vector3 p = a->transform().Position();
            const Vector3 v = a->velocity();
            const Quaternion r = a->transform().Rotation();
            for (float f : {p.x, p.y, p.z, v.x, v.y, v.z, r.x, r.y, r.z, r.w}) mix(f);
        }
        return h;
    }
};

TEST(NavMeshCrowd, TwoIdenticalRunsStayIdenticalEveryStep) {
    Crossing a;
    Crossing b;
    for (int step = 0; step < 600; ++step) {
        a.Step();
        b.Step();
        ASSERT_EQ(a.Hash(), b.Hash()) << "runs part at step " << step;
    }
    // The run is worth comparing: everyone crossed to the far corner.
    for (int i = 0; i < 4; ++i) {
        EXPECT_LT(
            Vector3::Distance(a.agents[static_cast<size_t>(i)]->transform().Position(), Crossing::Corner((i + 2) % 4)),
            0.5f)
            << "agent " << i;
    }
}

int detourAllocations = 0;
void* CountingAlloc(size_t size, dtAllocHint) {
    ++detourAllocations;
    return std::malloc(size);
}
void CountingFree(void* p) {
    std::free(p);
}

// The crowd's planning, steering and the remaining-distance measure reuse what the build made.
TEST(NavMeshCrowd, SteppingAllocatesNothingInDetour) {
    Crossing crossing;
    for (int i = 0; i < 20; ++i) crossing.Step();  // past the first path plans
    ASSERT_GT(crossing.agents[0]->velocity().Magnitude(), 0.5f);
    detourAllocations = 0;
    dtAllocSetCustom(CountingAlloc, CountingFree);
    for (int i = 0; i < 100; ++i) crossing.Step();
    dtAllocSetCustom(nullptr, nullptr);
    EXPECT_EQ(detourAllocations, 0);
}

}  // namespace
}  // namespace engine::testing
