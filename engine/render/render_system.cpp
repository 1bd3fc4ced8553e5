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

RenderSystem::RenderSystem(Scene& scene, std::unique_ptr<Renderer> renderer)
    : _scene(scene), _renderer(renderer ? std::move(renderer) : std::make_unique<NullRenderer>()) {
    _meshes.reserve(1024);
    _contributors.reserve(16);
}

RenderSystem::~RenderSystem() = default;

void RenderSystem::SetRenderer(std::unique_ptr<Renderer> renderer) {
    _renderer = renderer ? std::move(renderer) : std::make_unique<NullRenderer>();
}

void RenderSystem::SetScreenSize(int width, int height) {
    _width = std::max(1, width);
    _height = std::max(1, height);
}

void RenderSystem::Register(MeshRenderer& renderer) {
    for (const Ref<MeshRenderer>& r : _meshes) {
        if (r.Get() == &renderer) return;
    }
    _meshes.push_back(Ref<MeshRenderer>(renderer));
}

void RenderSystem::Unregister(MeshRenderer& renderer) {
    // Search from the back: what was enabled last is usually disabled first.
    for (size_t i = _meshes.size(); i-- > 0;) {
        if (_meshes[i].Get() == &renderer) {
            _meshes[i] = _meshes.back();
            _meshes.pop_back();
            return;
        }
    }
}

void RenderSystem::BeforeUnload() { _meshes.clear(); }

void RenderSystem::Submit(const MeshRenderer& mr) {
    Matrix4 model;
    mr.transform().LocalToWorld(model.m);
    const MeshId mesh = mr.mesh ? mr.mesh : _renderer->GetPrimitive(mr.primitive);
    _renderer->DrawMesh(mesh, mr.material, model);
    if (!mr.castShadow || !blobShadows) return;

    const Vector3 centre{model.m[12], model.m[13], model.m[14]};
    const float height = centre.y - groundHeight;
    if (height < -0.05f) return;  // below the ground: nothing to shade
    const float sx = std::sqrt(model.m[0] * model.m[0] + model.m[2] * model.m[2]);
    const float sz = std::sqrt(model.m[8] * model.m[8] + model.m[10] * model.m[10]);
    // A disc a little wider than the footprint, growing and fading with height.
    const float radius = 0.85f * std::max(sx, sz) * (1.0f + 0.06f * height);
    const float fade = mathf::Clamp01(1.0f - height / 10.0f);
    _renderer->DrawBlobShadow({centre.x, groundHeight + 0.01f, centre.z}, radius, shadowStrength * fade);
}

void RenderSystem::FindSystems() {
    _systemsSeen = _scene.Systems().size();
    _rig = _scene.GetSystem<CameraRig>();
    _contributors.clear();
    for (const auto& system : _scene.Systems()) {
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
    r.BeginFrame(_width, _height, clearColor);
    r.SetCamera(camera);
    if (!r.IsNull()) {
        bool stale = false;
        for (const Ref<MeshRenderer>& ref : _meshes) {
            const MeshRenderer* mr = ref.Get();
            if (!mr) {
                stale = true;
                continue;
            }
            if (mr->IsActiveAndEnabled()) Submit(*mr);
        }
        if (stale) std::erase_if(_meshes, [](const Ref<MeshRenderer>& m) { return !m; });
    }
    for (RenderContributor* c : _contributors) c->Contribute(r, camera, _width, _height);
    r.EndFrame();
}

TextureId RenderSystem::RenderIcon(GameObject& root, int size, const IconView& view) {
    if (_renderer->IsNull() || size <= 0) return 0;
    std::vector<MeshRenderer*> parts;
    root.GetComponentsInChildren<MeshRenderer>(parts);

    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    std::vector<Matrix4> models(parts.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        parts[i]->transform().LocalToWorld(models[i].m);
        Vector3 bmin, bmax;
        PrimitiveBounds(parts[i]->primitive, bmin, bmax);
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local{corner & 1 ? bmax.x : bmin.x, corner & 2 ? bmax.y : bmin.y, corner & 4 ? bmax.z : bmin.z};
            const Vector3 p = TransformPoint(models[i], local);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    if (parts.empty()) lo = hi = root.transform().Position();

    const Vector3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(0.05f, (hi - lo).Magnitude() * 0.5f);
    CameraView camera;
    camera.rotation = Quaternion::Euler(view.eulerAngles);
    camera.fieldOfView = view.fieldOfView;
    const float distance = radius * view.margin / std::sin(view.fieldOfView * 0.5f * mathf::DEG2RAD);
    camera.position = centre - camera.rotation * Vector3::Forward() * distance;
    camera.nearPlane = std::max(0.01f, distance - radius * 2.0f);
    camera.farPlane = distance + radius * 2.0f;

    Renderer& r = *_renderer;
    const TextureId texture = r.CreateTexture(size, size, nullptr);
    r.SetRenderTarget(texture);
    r.BeginFrame(size, size, Color::Clear());
    r.SetCamera(camera);
    for (size_t i = 0; i < parts.size(); ++i) {
        const MeshRenderer& mr = *parts[i];
        if (!mr.Enabled()) continue;
        r.DrawMesh(mr.mesh ? mr.mesh : r.GetPrimitive(mr.primitive), mr.material, models[i]);
    }
    r.EndFrame();
    r.SetRenderTarget(0);
    return texture;
}

TextureId RenderSystem::RenderIcon(const Prefab& prefab, int size, const IconView& view) {
    if (_renderer->IsNull() || !prefab) return 0;
    Scene scratch;
    GameObject& root = scratch.Instantiate(prefab);
    return RenderIcon(root, size, view);
}

}  // namespace engine
