/*
 * Carries the corners of a mesh's local box through its transform one by one, so a turned mesh
 * gives a turned box.
 */
#include "game_objects/view/mesh_corners.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace GameObjects {

std::array<engine::Vector3, 8> MeshCorners(engine::RenderSystem* render, const engine::MeshRenderer& mesh) {
    engine::Vector3 lo{-0.5f, -0.5f, -0.5f};
    engine::Vector3 hi{0.5f, 0.5f, 0.5f};
    if (render && !render->LocalBounds(mesh, lo, hi)) {
        lo = {-0.5f, -0.5f, -0.5f};
        hi = {0.5f, 0.5f, 0.5f};
    }
    std::array<engine::Vector3, 8> corners;
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the index picks one axis: corner 5, binary 101, takes hi.x, lo.y and hi.z.
        const engine::Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        corners[static_cast<size_t>(corner)] = mesh.transform().TransformPoint(local);
    }
    return corners;
}

}  // namespace GameObjects
