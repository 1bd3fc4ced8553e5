#pragma once
// The engine's own test scene: rows of models, a UI panel with text and a button, a world-space
// label and a particle burst. It knows nothing of the game.
namespace engine {
class Scene;
}

namespace scene {

void BuildTestScene(engine::Scene& scene);

}  // namespace scene
