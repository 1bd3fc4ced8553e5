#pragma once
// The factory scene: built whole from the layout table, with every reference between its objects
// wired here and nowhere else.
namespace engine {
class Scene;
}

namespace scene {

void BuildFactoryScene(engine::Scene& scene);

}  // namespace scene
