/*
 * Keeps the list of enabled mesh renderers and turns it into one frame on a replaceable backend.
 * Components enter and leave the list through their enable hooks, and each one's _slot must match
 * its index there, so both change together. Render picks the camera and frustum, passes listed
 * meshes to Submit, then hands the same open frame to the contributors. RenderIcon bypasses the
 * list and the rig: it measures an object tree, places its own camera and runs a separate frame
 * into a texture.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "engine/render/null_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_math.h"

namespace engine {

void MeshRenderer::OnEnable() {
    if (auto* system = scene().GetSystem<RenderSystem>()) system->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (auto* system = scene().GetSystem<RenderSystem>()) system->Unregister(*this);
}

// A null argument becomes a NullRenderer here and in SetRenderer, so _renderer can be dereferenced
// everywhere without a check.
RenderSystem::RenderSystem(Scene& scene, std::unique_ptr<Renderer> renderer)
    : _scene(scene), _renderer(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {
    _meshes.reserve(1024);
    _contributors.reserve(16);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    // The previous backend is destroyed by this assignment, so a reference taken from
    // GetRenderer() earlier ends here.
    _renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    // At least 1 each way, since Render divides width by height: a window of 0 x 0 is kept as 1 x
    // 1.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

void RenderSystem::SetLayout(const Letterbox& layout) {
    _layout = layout;
    SetScreenSize(layout.area.width, layout.area.height);
}

void RenderSystem::Register(MeshRenderer& renderer) {
    const uint32_t slot = renderer._slot;
    // The slot alone proves nothing, as it may be stale or NO_SLOT; the entry found there must
    // also carry this renderer's id. That makes a second Register harmless to the list.
    if (slot < _meshes.size() && _meshes[slot].Id() == renderer.Id()) return;  // listed already
    renderer._slot = static_cast<uint32_t>(_meshes.size());
    _meshes.push_back(Ref<MeshRenderer>(renderer));
}

void RenderSystem::Unregister(MeshRenderer& renderer) {
    const uint32_t slot = renderer._slot;
    // RemoveAt fixes only the slot of the entry it moves, so the departing renderer's own is
    // cleared here, after the copy above was taken.
    renderer._slot = MeshRenderer::NO_SLOT;
    // A slot that does not name this renderer was never ours (or was dropped with its entry).
    if (slot < _meshes.size() && _meshes[slot].Id() == renderer.Id()) RemoveAt(slot);
}

// Needs slot < _meshes.size(). With five entries, removing slot 1 puts entry 4 there and sets its
// _slot to 1; the last entry is simply popped. A moved entry whose object is gone has no slot to
// correct.
void RenderSystem::RemoveAt(size_t slot) {
    if (slot + 1 < _meshes.size()) {
        _meshes[slot] = _meshes.back();
        if (MeshRenderer* moved = _meshes[slot].Get()) moved->_slot = static_cast<uint32_t>(slot);
    }
    _meshes.pop_back();
}

bool RenderSystem::LocalBounds(const MeshRenderer& renderer, Vector3& min, Vector3& max) {
    // Mesh id 0 means the renderer draws its primitive, whose bounds need no backend.
    if (renderer.mesh) return _renderer->MeshBounds(renderer.mesh, min, max);
    PrimitiveBounds(renderer.primitive, min, max);
    return true;
}

void RenderSystem::Submit(const MeshRenderer& mr, const Frustum& frustum) {
    Matrix4 model;
    mr.transform().LocalToWorld(model.m);
    Vector3 lo, hi;
    // A mesh whose extent is unknown is always drawn: culling must never hide what shows.
    if (!LocalBounds(mr, lo, hi) || frustum.Intersects(TransformBounds(model, lo, hi))) {
        const MeshId mesh = mr.mesh ? mr.mesh : _renderer->GetPrimitive(mr.primitive);
        _renderer->DrawMesh(mesh, mr.material, model);
        ++_stats.meshes;
    } else {
        ++_stats.culledMeshes;
    }
    if (!mr.castShadow || !blobShadows) return;

    // Column-major: elements 12 to 14 are the translation, 0 to 2 the x axis and 8 to 10 the z
    // axis. The lengths below leave out the y parts, so a tilted axis counts only for its reach
    // across the ground.
    const Vector3 centre{model.m[12], model.m[13], model.m[14]};
    const float height = centre.y - groundHeight;
    if (height < -0.05f) return;  // below the ground: nothing to shade
    const float sx = std::sqrt(model.m[0] * model.m[0] + model.m[2] * model.m[2]);
    const float sz = std::sqrt(model.m[8] * model.m[8] + model.m[10] * model.m[10]);
    // A disc a little wider than the footprint, growing and fading with height.
    const float radius = 0.85f * std::max(sx, sz) * (1.0f + 0.06f * height);
    // At scale 1 and height 2 the radius is 0.85 * 1.12 = 0.952 and the fade 0.8, so the default
    // strength 0.55 becomes 0.44. The clamp holds the fade at 1 just below the ground and at 0
    // from height 10 up.
    const float fade = mathf::Clamp01(1.0f - height / 10.0f);
    const Vector3 disc{centre.x, groundHeight + 0.01f, centre.z};
    // The disc lies on the ground, away from its caster: it is kept or dropped on its own square.
    if (!frustum.Intersects({disc, {radius, 0, radius}})) {
        ++_stats.culledShadows;
        return;
    }
    _renderer->DrawBlobShadow(disc, radius, shadowStrength * fade);
    ++_stats.shadows;
}

void RenderSystem::FindSystems() {
    _systemsSeen = _scene.Systems().size();
    _rig = _scene.GetSystem<CameraRig>();
    _contributors.clear();
    for (const auto& system : _scene.Systems()) {
        // RenderContributor is not a base of SceneSystem, so only a dynamic cast can tell which
        // systems also draw. The stable sort keeps contributors of equal order in the scene's
        // system order.
        if (auto* c = dynamic_cast<RenderContributor*>(system.get())) _contributors.push_back(c);
    }
    std::stable_sort(_contributors.begin(), _contributors.end(),
                     [](const RenderContributor* a, const RenderContributor* b) { return a->RenderOrder() < b->RenderOrder(); });
}

void RenderSystem::Render() {
    Renderer& r = *_renderer;
    // Systems are only ever added, so the contributors and the rig change only when their count does.
    if (_scene.Systems().size() != _systemsSeen) FindSystems();
    const CameraView camera = _rig ? _rig->LiveView() : CameraView{};
    r.SetWindowLayout(_layout, barColor);
    r.BeginFrame(_width, _height, clearColor);
    r.SetCamera(camera);
    // Reset before the null check, so a headless frame reports zeros. Contributors still run in
    // that case.
    _stats = {};
    if (!r.IsNull()) {
        const float aspect = static_cast<float>(_width) / static_cast<float>(_height);
        const Frustum frustum = culling ? Frustum::FromViewProjection(ViewProjection(camera, aspect)) : Frustum{};
        for (size_t i = 0; i < _meshes.size();) {
            const MeshRenderer* mr = _meshes[i].Get();
            if (!mr) {  // gone without being disabled (a scene torn down around it)
                // RemoveAt may bring the last entry into slot i, so i stays put; advancing would
                // skip that mesh for this frame.
                RemoveAt(i);
                continue;
            }
            // Destroyed this frame: still listed until the destroys at the end of the frame.
            if (mr->IsActiveAndEnabled()) Submit(*mr, frustum);
            ++i;
        }
    }
    for (RenderContributor* c : _contributors) c->Contribute(r, camera, _width, _height);
    r.EndFrame();
}

// Opens and closes a frame of its own on the shared renderer, so call it only between frames, not
// from a contributor.
TextureId RenderSystem::RenderIcon(GameObject& root, int size, const IconView& view) {
    if (_renderer->IsNull() || size <= 0) return 0;
    std::vector<MeshRenderer*> parts;
    root.GetComponentsInChildren<MeshRenderer>(parts);

    // Inverted limits: the first corner measured replaces both.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    std::vector<Matrix4> models(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->transform().LocalToWorld(models[i].m);
        Vector3 bmin, bmax;
        if (!LocalBounds(*parts[i], bmin, bmax)) bmin = bmax = Vector3{};
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of corner picks max or min on one axis: 5 (binary 101) is max x, min y, max
            // z. All eight are needed because rotation can make any of them the outermost.
            const Vector3 local{corner & 1 ? bmax.x : bmin.x, corner & 2 ? bmax.y : bmin.y, corner & 4 ? bmax.z : bmin.z};
            const Vector3 p = TransformPoint(models[i], local);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    // Without parts the inverted limits would give a huge radius, so the box shrinks to the root's
    // position.
    if (parts.empty()) lo = hi = root.transform().Position();

    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(0.05f, (hi - lo).Magnitude() * 0.5f);
    CameraView camera;
    camera.rotation = Quaternion::Euler(view.eulerAngles);
    camera.fieldOfView = view.fieldOfView;
    // Sine rather than tangent, because the edge of the view touches the bounding sphere at a
    // right angle to its radius. A 2 x 2 x 2 box has radius 1.73; with the default view the camera
    // stands about 7.73 away, with planes near 4.27 and 11.20.
    const float distance = radius * view.margin / std::sin(view.fieldOfView * 0.5f * mathf::DEG2RAD);
    camera.position = centre - camera.rotation * Vector3::Forward() * distance;
    camera.nearPlane = std::max(0.01f, distance - radius * 2.0f);
    camera.farPlane = distance + radius * 2.0f;

    Renderer& r = *_renderer;
    const TextureId texture = r.CreateTexture(size, size, TexelFormat::Rgba8, nullptr);
    r.SetRenderTarget(texture);
    r.BeginFrame(size, size, Color::Clear());
    r.SetCamera(camera);
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshRenderer& mr = *parts[i];
        if (!mr.Enabled()) continue;
        r.DrawMesh(mr.mesh ? mr.mesh : r.GetPrimitive(mr.primitive), mr.material, models[i]);
    }
    r.EndFrame();
    // Without this the next Render would draw into the icon instead of the screen.
    r.SetRenderTarget(0);
    return texture;
}

TextureId RenderSystem::RenderIcon(const Prefab& prefab, int size, const IconView& view) {
    if (_renderer->IsNull() || !prefab) return 0;
    Scene scratch;
    // The scratch scene is given no render system, so these parts find nothing to register with.
    // The tree lives until this function returns, by which time its frame has ended.
    GameObject& root = scratch.Instantiate(prefab);
    return RenderIcon(root, size, view);
}

}  // namespace engine
