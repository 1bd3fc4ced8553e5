// Navigation costs: building the mesh of a factory-sized floor at scene start (part of the
// start-up budget), and one fixed step of a crowd of four walkers going about their rounds.
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "scene/layout.h"

namespace {

using namespace engine;

constexpr float HALF_WIDTH = scene::layout::FIELD_HALF_WIDTH;
constexpr float HALF_DEPTH = scene::layout::FIELD_HALF_DEPTH;

// The field's floor, four fences round it and twenty buildings and machines: a mill, pizza
// factories, the shop, the factory shop, gardens' edges and props, some of them turned.
void BuildField(Scene& scene) {
    GameObject& floor = scene.CreateGameObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<NavMeshSurface>().size = {HALF_WIDTH * 2, 1, HALF_DEPTH * 2};
    const auto obstacle = [&](Vector3 at, Vector3 size, float yaw) {
        GameObject& go = scene.CreateGameObject("Obstacle");
        go.transform().SetPosition({at.x, size.y * 0.5f, at.z});
        go.transform().SetLocalEulerAngles({0, yaw, 0});
        go.AddComponent<NavMeshObstacle>().size = size;
    };
    obstacle({0, 0, HALF_DEPTH}, {HALF_WIDTH * 2, 1.5f, 0.4f}, 0);
    obstacle({0, 0, -HALF_DEPTH}, {HALF_WIDTH * 2, 1.5f, 0.4f}, 0);
    obstacle({HALF_WIDTH, 0, 0}, {0.4f, 1.5f, HALF_DEPTH * 2}, 0);
    obstacle({-HALF_WIDTH, 0, 0}, {0.4f, 1.5f, HALF_DEPTH * 2}, 0);
    for (int i = 0; i < 16; ++i) {
        const float x = -7.5f + 5.0f * static_cast<float>(i % 4);
        const float z = -12.0f + 8.0f * static_cast<float>(i / 4);
        obstacle({x, 0, z}, {2.2f + 0.2f * static_cast<float>(i % 3), 2.5f, 1.8f}, 15.0f * static_cast<float>(i % 5));
    }
}

void BM_NavMeshBuildFactoryField(benchmark::State& state) {
    Scene scene;
    NavMeshSystem& nav = scene.AddSystem<NavMeshSystem>();
    scene.SetBuilder(BuildField);
    scene.Load();
    for (auto _ : state) {
        if (!nav.Build()) {
            state.SkipWithError("the field's mesh did not build");
            break;
        }
    }
    state.counters["polygons"] = nav.PolygonCount();
}
BENCHMARK(BM_NavMeshBuildFactoryField)->Unit(benchmark::kMillisecond);

// Four walkers, each going round its own list of spots between the buildings and turning to the
// next spot on arrival, as the worker does between the mill and the factories.
void BM_NavCrowdStepFourAgents(benchmark::State& state) {
    Scene scene;
    NavMeshSystem& nav = scene.AddSystem<NavMeshSystem>();
    scene.SetBuilder(BuildField);
    scene.Load();
    const std::array<Vector3, 6> spots{
        {{-10, 0, -15}, {10, 0, 15}, {-5, 0, 8}, {5, 0, -8}, {10, 0, -15}, {-10, 0, 15}}};
    std::vector<NavMeshAgent*> agents;
    std::array<size_t, 4> next{};
    for (size_t i = 0; i < 4; ++i) {
        GameObject& go = scene.CreateGameObject("Walker");
        go.transform().SetPosition(spots[i]);
        agents.push_back(&go.AddComponent<NavMeshAgent>());
        next[i] = i + 1;
    }
    const auto drive = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& a = *agents[i];
            if (a.hasPath() && (a.pathPending() || a.remainingDistance() >= 0.2f)) continue;
            a.SetDestination(spots[next[i] % spots.size()]);
            next[i] += 1;
        }
    };
    if (!nav.EnsureBuilt()) state.SkipWithError("the field's mesh did not build");
    for (int i = 0; i < 100; ++i) {
        drive();
        nav.FixedStep(Time::DEFAULT_FIXED_DELTA);
    }
    for (auto _ : state) {
        drive();
        nav.FixedStep(Time::DEFAULT_FIXED_DELTA);
    }
    size_t arrivals = 0;
    for (size_t n : next) arrivals += n;
    state.counters["destinations"] = static_cast<double>(arrivals);
}
BENCHMARK(BM_NavCrowdStepFourAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
