/*
 * Tests sample points on the baker against the scene's occluders and the screen layout, then fades
 * the occluders and updates the visible share. Fading is decided after all points are tested,
 * since one blocked point is enough. Without a camera or a layout the last share stands.
 */
#include "game_objects/player/baker_view.h"

#include <array>

#include "engine/physics/capsule_collider.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game_objects/hud/screen_layout.h"
#include "game_objects/view/occluder_fade.h"

namespace GameObjects {

void BakerView::LateUpdate() {
    const auto* rig = scene().GetSystem<engine::CameraRig>();
    if (!rig) return;
    float radius = 0.4f;
    float height = 1.8f;
    if (const auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) {
        radius = capsule->radius;
        height = capsule->height;
    }
    const engine::Vector3 eye = rig->LiveView().position;
    // The side points stand at 0.6 of the radius, or 0.24 from the axis with the default 0.4, so
    // they stay within the body's outline.
    const engine::Vector3 right = rig->LiveView().rotation * engine::Vector3::Right() * (radius * 0.6f);
    const engine::Vector3 foot = transform().Position();
    static constexpr std::array<float, 4> HEIGHTS{0.15f, 0.45f, 0.7f, 0.92f};
    const auto* layout = scene().GetSystem<ScreenLayout>();
    if (!layout) return;
    const std::vector<OccluderFade*>& occluders = layout->Occluders();
    _fade.assign(occluders.size(), false);
    int seen = 0;
    int points = 0;
    for (const float share : HEIGHTS) {
        for (int side = -1; side <= 1; ++side) {
            const engine::Vector3 p = foot + engine::Vector3{0, height * share, 0} + right * static_cast<float>(side);
            ++points;
            bool hidden = false;
            for (size_t i = 0; i < occluders.size(); ++i) {
                OccluderFade* occluder = occluders[i];
                // The loop goes on after a hit: every occluder in the way must fade, not just the
                // first found.
                if (!occluder->Blocks(eye, p)) continue;
                _fade[i] = true;
                hidden = hidden || !occluder->SeeThrough();
            }
            if (!hidden) {
                const engine::Vector3 s = rig->WorldToScreen(p);
                hidden = layout->Covers({s.x, s.y});
            }
            if (!hidden) ++seen;
        }
    }
    // Occluders that block no point get false here, which ends their fade.
    for (size_t i = 0; i < occluders.size(); ++i) occluders[i]->SetFaded(_fade[i]);
    _visible = static_cast<float>(seen) / static_cast<float>(points);
}

}  // namespace GameObjects
