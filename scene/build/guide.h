#pragma once
// The guide to the next step: its arrow, ring and marker in the world, and the stage's progress
// bar at the top of the screen.
namespace engine {
class Scene;
class Transform;
}  // namespace engine

namespace scene::build {

void BuildGuide(engine::Scene& scene, engine::Transform& canvas);

}  // namespace scene::build
