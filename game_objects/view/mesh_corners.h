#pragma once
// The eight corners, in world space, of the box a mesh draws in: where a building stands for what
// hides the baker, and where the guide's arrow shows on the screen.
#include <array>

#include "engine/math/vector.h"

namespace engine {
class MeshRenderer;
class RenderSystem;
}  // namespace engine

namespace GameObjects {

// A mesh whose bounds the backend cannot tell (or no render system) counts as a unit cube.
std::array<engine::Vector3, 8> MeshCorners(engine::RenderSystem* render, const engine::MeshRenderer& mesh);

}  // namespace GameObjects
