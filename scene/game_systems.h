#pragma once
// The engine systems the factory runs on, added in the order they run within a frame phase.
namespace engine {
class Scene;
}

namespace scene {

// Input, tweens, physics, navigation, UI and particles. A host adds the camera rig and rendering itself.
void AddGameSystems(engine::Scene& scene);
// The same, plus the camera rig and a null renderer: a headless run without a host.
void AddHeadlessSystems(engine::Scene& scene);

}  // namespace scene
