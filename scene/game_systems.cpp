/*
 * Registers the factory's systems on a scene from one shared list that the headless setup extends,
 * so a scene needs one of the two calls, not both.
 */
#include "scene/game_systems.h"

#include "engine/input/input.h"
#include "engine/nav/nav_mesh_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera_rig.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_system.h"
#include "game_objects/view/screen_layout.h"

namespace scene {

void AddGameSystems(engine::Scene& scene) {
    scene.AddSystem<engine::Input>();
    scene.AddSystem<engine::TweenManager>();
    scene.AddSystem<engine::PhysicsWorld>();
    scene.AddSystem<engine::NavMeshSystem>();
    scene.AddSystem<engine::UiSystem>();
    scene.AddSystem<engine::ParticleWorld>();
    // Its Render runs after the camera rig has moved, before the frame is drawn.
    scene.AddSystem<GameObjects::ScreenLayout>(scene);
}

void AddHeadlessSystems(engine::Scene& scene) {
    // Going first keeps the camera rig and the renderer last in the add order, and a system added
    // to the shared list reaches headless runs too.
    AddGameSystems(scene);
    scene.AddSystem<engine::CameraRig>();
    scene.AddSystem<engine::RenderSystem>(scene, nullptr);
}

}  // namespace scene
