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

// Four walkers, each going round its own three spots between the buildings and turning to the
// next spot on arrival, as the worker does between the mill and the factories. The rounds cross
// the field, so walkers meet and steer round each other; no two share a spot, which would leave
// them pressing on each other round it, standing.
void BM_NavCrowdStepFourAgents(benchmark::State& state) {
    Scene scene;
    NavMeshSystem& nav = scene.AddSystem<NavMeshSystem>();
    scene.SetBuilder(BuildField);
    scene.Load();
    const std::array<std::array<Vector3, 3>, 4> rounds{{
        {{{-10, 0, -15}, {10, 0, 15}, {-5, 0, 8}}},
        {{{10, 0, -15}, {-10, 0, 15}, {5, 0, 8}}},
        {{{-5, 0, -8}, {5, 0, 12}, {10, 0, 0}}},
        {{{5, 0, -8}, {-5, 0, 12}, {-10, 0, 0}}},
    }};
    std::vector<NavMeshAgent*> agents;
    std::array<size_t, 4> legs{};
    for (size_t i = 0; i < rounds.size(); ++i) {
        GameObject& go = scene.CreateGameObject("Walker");
        go.transform().SetPosition(rounds[i][0]);
        agents.push_back(&go.AddComponent<NavMeshAgent>());
    }
    const auto drive = [&] {
        for (size_t i = 0; i < agents.size(); ++i) {
            NavMeshAgent& a = *agents[i];
            if (a.hasPath() && (a.pathPending() || a.remainingDistance() >= 0.2f)) continue;
            legs[i] += 1;
            a.SetDestination(rounds[i][legs[i] % 3]);
        }
    };
    if (!nav.EnsureBuilt()) state.SkipWithError("the field's mesh did not build");
    for (int i = 0; i < 100; ++i) {
        drive();
        nav.FixedStep(Time::DEFAULT_FIXED_DELTA);
    }
    int64_t steps = 0;
    size_t legsBefore = 0;
    for (size_t n : legs) legsBefore += n;
    for (auto _ : state) {
        drive();
        nav.FixedStep(Time::DEFAULT_FIXED_DELTA);
        ++steps;
    }
    size_t legsAfter = 0;
    for (size_t n : legs) legsAfter += n;
    // Legs walked per agent and minute of game time: the walkers kept going about their rounds.
    const double minutes = static_cast<double>(steps) * Time::DEFAULT_FIXED_DELTA / 60.0;
    state.counters["legsPerAgentMinute"] =
        minutes > 0.0 ? static_cast<double>(legsAfter - legsBefore) / 4.0 / minutes : 0.0;
}
BENCHMARK(BM_NavCrowdStepFourAgents)->Unit(benchmark::kMicrosecond);

}  // namespace
