#pragma once
// The field itself: one floor per look of the stages, the fence and the trees around it.
namespace engine {
class Scene;
class Transform;
}  // namespace engine
class Game;

namespace scene::build {

// Gives the controller the stage floors, in stage-look order.
void BuildField(engine::Scene& scene, Game& game, engine::Transform& world);

}  // namespace scene::build
