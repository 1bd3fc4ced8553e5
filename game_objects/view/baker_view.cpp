/*
 * Casts sight lines from the live camera to sample points on the baker's capsule and turns the
 * hits into fade requests and a visible share. The component hands itself to ScreenLayout while
 * enabled, and the layout in turn supplies the occluders and the drawn elements tested here.
 * KeepInSight only records timed points. LateUpdate later adds whatever blocks those points to the
 * same fade flags, then sends each occluder one final answer for the frame.
 */
#include "game_objects/view/baker_view.h"

#include <algorithm>
#include <array>

#include "engine/physics/capsule_collider.h"
#include "engine/render/camera_rig.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game_objects/view/occluder_fade.h"
#include "game_objects/view/screen_layout.h"

namespace GameObjects {

void BakerView::Awake() {
    if (const auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) {
        _radius = capsule->radius;
        _height = capsule->height;
    }
}

void BakerView::OnEnable() {
    _rig = scene().GetSystem<engine::CameraRig>();
    _layout = scene().GetSystem<ScreenLayout>();
    if (_layout) _layout->SetBaker(this);
}

void BakerView::OnDisable() {
    if (_layout) _layout->SetBaker(nullptr);
}

// A matching point wins at once, even an expired one; otherwise the slot with the smallest end
// time is taken, so unused slots, ending at 0, go first. Renewing never shortens a hold: a point
// held until 10.5 and asked for again at 10.0 for 0.25 seconds still ends at 10.5.
void BakerView::KeepInSight(engine::Vector3 point, float seconds) {
    const double until = scene().GetTime().time + seconds;
    KeptPoint* slot = &_kept[0];
    for (KeptPoint& kept : _kept) {
        if (kept.until > 0.0 && engine::Vector3::Distance(kept.point, point) < 0.05f) {
            slot = &kept;
            break;
        }
        if (kept.until < slot->until) slot = &kept;
    }
    slot->point = point;
    slot->until = std::max(slot->until, until);
}

int BakerView::KeptPointCount() const {
    std::array<engine::Vector3, KEPT_POINTS> points;
    return KeptPoints(points);
}

int BakerView::KeptPoints(std::array<engine::Vector3, KEPT_POINTS>& points) const {
    const double now = scene().GetTime().time;
    int count = 0;
    for (const KeptPoint& kept : _kept) {
        if (kept.until > now) points[static_cast<size_t>(count++)] = kept.point;
    }
    return count;
}

// Without a camera rig or layout nothing is measured, and the visible share keeps its last value.
void BakerView::LateUpdate() {
    const engine::CameraRig* rig = _rig;
    ScreenLayout* layout = _layout;
    if (!rig || !layout) return;
    const float radius = _radius;
    const float height = _height;
    const engine::Vector3 eye = rig->LiveView().position;
    const engine::Vector3 right = rig->LiveView().rotation * engine::Vector3::Right() * (radius * 0.6f);
    const engine::Vector3 foot = transform().Position();
    static constexpr std::array<float, 4> HEIGHTS{0.15f, 0.45f, 0.7f, 0.92f};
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
                // The loop goes on after a first hit because each occluder on the line needs its
                // own fade flag, not just the nearest.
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
    const double now = scene().GetTime().time;
    for (const KeptPoint& kept : _kept) {
        if (kept.until <= now) continue;
        for (size_t i = 0; i < occluders.size(); ++i) _fade[i] = _fade[i] || occluders[i]->Blocks(eye, kept.point);
    }
    for (size_t i = 0; i < occluders.size(); ++i) occluders[i]->SetFaded(_fade[i]);
    // Four heights by three sides always make twelve points, so the division is sound; nine seen
    // give 0.75.
    _visible = static_cast<float>(seen) / static_cast<float>(points);
}

}  // namespace GameObjects
