/*
 * Tests whether a model's box cuts a line of sight and eases the opacity of its meshes toward the
 * state last requested. FindMeshes runs once, from AddTo or Awake, and records the meshes, their
 * starting alphas and a box in the model's space. Blocks refreshes the world box through
 * PlaceBounds before testing against it. SetFaded only stores a wish, which Update carries out
 * over the following frames.
 */
#include "game_objects/view/occluder_fade.h"

#include <algorithm>
#include <utility>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game_objects/view/mesh_corners.h"
#include "game_objects/view/screen_layout.h"

namespace GameObjects {

namespace {
// The first point replaces both corners, so the zeros they start with never stretch the box to the
// origin.
void Grow(engine::Vector3& lo, engine::Vector3& hi, engine::Vector3 p, bool first) {
    lo = first ? p : engine::Vector3{std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
    hi = first ? p : engine::Vector3{std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
}
}  // namespace

OccluderFade& OccluderFade::AddTo(engine::GameObject& model) {
    auto& fade = model.AddComponent<OccluderFade>();
    if (!fade._taken) fade.FindMeshes();
    return fade;
}

void OccluderFade::FindMeshes() {
    _taken = true;
    std::vector<engine::MeshRenderer*> meshes;
    // Switched-off parts too: the model may be built out of sight and shown later.
    gameObject().GetComponentsInChildren(meshes, true);
    auto* render = scene().GetSystem<engine::RenderSystem>();
    bool first = true;
    for (engine::MeshRenderer* mesh : meshes) {
        _meshes.emplace_back(mesh);
        // Stored at the same index as its mesh; Apply relies on the two lists staying in step.
        _baseAlpha.push_back(mesh->material.color.a);
        for (const engine::Vector3& p : MeshCorners(render, *mesh)) {
            Grow(_localMin, _localMax, transform().InverseTransformPoint(p), first);
            first = false;
        }
    }
    _found = !first;
}

void OccluderFade::PlaceBounds() {
    const uint32_t version = transform().WorldVersion();
    // The separate flag forces the first placement even if the transform's version happens to
    // equal the initial 0.
    if (_placed && version == _placedVersion) return;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vector3 local{corner & 1 ? _localMax.x : _localMin.x, corner & 2 ? _localMax.y : _localMin.y,
                                    corner & 4 ? _localMax.z : _localMin.z};
        // The result is aligned to the world axes, so a model turned by 45 degrees gets a box
        // wider than itself.
        Grow(_min, _max, transform().TransformPoint(local), corner == 0);
    }
    _placedVersion = version;
    _placed = true;
}

bool OccluderFade::Blocks(engine::Vector3 from, engine::Vector3 to) {
    if (!gameObject().ActiveInHierarchy()) return false;
    if (!_found) return false;
    PlaceBounds();
    // Slabs: the part of the segment inside each axis's band, intersected.
    float enter = 0.0f;
    float leave = 1.0f;
    const float a[3] = {from.x, from.y, from.z};
    const float d[3] = {to.x - from.x, to.y - from.y, to.z - from.z};
    const float lo[3] = {_min.x, _min.y, _min.z};
    const float hi[3] = {_max.x, _max.y, _max.z};
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this axis would divide by zero; it is inside the band for its
        // whole length or not at all.
        if (d[i] == 0.0f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        // Values are fractions of the segment: from 0 to 10 with a band of 2 to 4, it is inside
        // from 0.2 to 0.4. The model is missed once the latest entry passes the earliest exit.
        float t0 = (lo[i] - a[i]) / d[i];
        float t1 = (hi[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

void OccluderFade::Awake() {
    if (!_taken) FindMeshes();
}

void OccluderFade::OnEnable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>(); layout && watchesBaker) layout->Join(*this);
}

void OccluderFade::OnDisable() {
    if (auto* layout = scene().GetSystem<ScreenLayout>()) layout->Leave(*this);
}

void OccluderFade::Update() {
    const float target = _wantFaded ? FADED_ALPHA : 1.0f;
    // Exact comparison works because the min and max below land on the target itself. A full fade
    // covers 0.7 at 5 per second, about 0.14 seconds.
    if (_alpha == target) return;
    const float step = FADE_PER_SECOND * scene().GetTime().deltaTime;
    _alpha = _alpha < target ? std::min(target, _alpha + step) : std::max(target, _alpha - step);
    Apply();
}

void OccluderFade::Apply() {
    for (size_t i = 0; i < _meshes.size(); ++i) {
        // Scaling the starting alpha keeps glass glassy: a mesh at 0.8 fades to 0.24 and returns
        // to 0.8.
        if (engine::MeshRenderer* mesh = _meshes[i].Get()) mesh->material.color.a = _baseAlpha[i] * _alpha;
    }
}

}  // namespace GameObjects
