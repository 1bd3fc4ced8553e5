#pragma once
// A real scene with a NavMeshSystem, stepped one fixed step per frame, and builders for floors,
// obstacles and agents.
#include <gtest/gtest.h>

#include "engine/nav/nav_mesh_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine::testing {

struct NavScene : ::testing::Test {
    Scene scene;
    NavMeshSystem& nav = scene.AddSystem<NavMeshSystem>();

    // A slab whose top face is at y = 0.
    NavMeshSurface& Floor(Vector3 size, Vector3 centre = {}) {
        GameObject& go = scene.CreateGameObject("Floor");
        go.transform().SetPosition({centre.x, centre.y - size.y * 0.5f, centre.z});
        auto& surface = go.AddComponent<NavMeshSurface>();
        surface.size = size;
        return surface;
    }
    // A box standing on the floor, `size` tall.
    NavMeshObstacle& Obstacle(Vector3 centre, Vector3 size, float yawDegrees = 0.0f) {
        GameObject& go = scene.CreateGameObject("Obstacle");
        go.transform().SetPosition({centre.x, size.y * 0.5f, centre.z});
        go.transform().SetLocalEulerAngles({0, yawDegrees, 0});
        auto& obstacle = go.AddComponent<NavMeshObstacle>();
        obstacle.size = size;
        return obstacle;
    }
    NavMeshAgent& Agent(Vector3 at, const char* name = "Agent") {
        GameObject& go = scene.CreateGameObject(name);
        go.transform().SetPosition(at);
        return go.AddComponent<NavMeshAgent>();
    }
    // The square room of the tests: 20 x 20 m with a wall across the middle from x = -6 to 6.
    void RoomWithWall() {
        Floor({20, 1, 20});
        Obstacle({0, 0, 0}, {12, 2, 1});
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(Time::DEFAULT_FIXED_DELTA);
    }
    // Steps until the agent has arrived (no path pending, less than 0.2 m to go) or `limit` steps.
    int StepsUntilArrived(const NavMeshAgent& agent, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (!agent.pathPending() && agent.remainingDistance() < 0.2f) return i;
        }
        return -1;
    }
};

}  // namespace engine::testing
