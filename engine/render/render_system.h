#pragma once
// The scene's drawing: once a frame (after the camera rig) it begins a frame on its renderer, sets
// the rig's live camera, submits every active MeshRenderer whose world bounds reach into the view
// and every blob shadow whose disc does (the two are decided apart: a caster just off the screen
// can throw its shadow onto it), lets every scene system that is a RenderContributor draw in
// RenderOrder, and ends the frame.
// Registering, unregistering, showing and hiding a renderer cost the same however many there are;
// meshes are submitted in registration order, except that removing one moves the last into its
// place.
// Add it (and the CameraRig) before the scene loads so that components find it when enabled.
// With the null renderer meshes are not walked at all: a headless frame pays nothing for them.
#include <memory>
#include <vector>

#include "engine/render/camera_rig.h"
#include "engine/render/frustum.h"
#include "engine/render/letterbox.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"

namespace engine {

struct IconView {
    Vector3 eulerAngles{22, -35, 0};  // looking down at the model from its front left
    float fieldOfView = 28.0f;
    float margin = 1.08f;  // > 1 leaves room around the model
};

class RenderSystem : public SceneSystem {
public:
    RenderSystem(Scene& scene, std::unique_ptr<Renderer> renderer);
    ~RenderSystem() override;

    Renderer& GetRenderer() { return *_renderer; }
    // Swaps the backend (null: the null renderer). The host drops its GL renderer this way before
    // it closes the context the renderer lives in.
    void SetRenderer(std::unique_ptr<Renderer> renderer);
    void SetScreenSize(int width, int height);
    int ScreenWidth() const { return _width; }
    int ScreenHeight() const { return _height; }
    // Where the game area sits in the window: the screen size becomes the area's, and the renderer
    // is told where to show each frame. Offscreen and headless hosts hand in a layout without bars.
    void SetLayout(const Letterbox& layout);
    const Letterbox& Layout() const { return _layout; }

    Color clearColor = Color::Hex(0xF6E7CF);
    // Beside the game area in a window of another shape: a dark, warm tone that reads as a frame
    // around the bright field rather than as part of it.
    Color barColor = Color::Hex(0x221C18);
    bool blobShadows = true;
    // Off: every mesh and shadow is submitted, seen or not (for measuring what culling saves and
    // for checking that it hides nothing).
    bool culling = true;
    float groundHeight = 0.0f;
    float shadowStrength = 0.55f;

    void Render() override;

    // Renders an object tree into a new square texture with a transparent background, framed to
    // fit, so an item's icon matches its model. 0 with the null renderer.
    TextureId RenderIcon(GameObject& root, int size, const IconView& view = {});
    // Builds the prefab in a scratch scene for the icon; nothing of it stays behind.
    TextureId RenderIcon(const Prefab& prefab, int size, const IconView& view = {});

    // Used by MeshRenderer.
    void Register(MeshRenderer& renderer);
    void Unregister(MeshRenderer& renderer);
    size_t RegisteredCount() const { return _meshes.size(); }

    // The local bounds of what `renderer` draws; false for a made mesh whose backend cannot say.
    bool LocalBounds(const MeshRenderer& renderer, Vector3& min, Vector3& max);

    // What the last frame submitted, for tests and benchmarks.
    struct FrameStats {
        int meshes = 0;
        int culledMeshes = 0;
        int shadows = 0;
        int culledShadows = 0;
    };
    const FrameStats& LastFrame() const { return _stats; }

private:
    void Submit(const MeshRenderer& renderer, const Frustum& frustum);
    void RemoveAt(size_t slot);

    Scene& _scene;
    std::unique_ptr<Renderer> _renderer;
    std::vector<Ref<MeshRenderer>> _meshes;  // each renderer's _slot is its index here
    FrameStats _stats;
    void FindSystems();

    std::vector<RenderContributor*> _contributors;  // in RenderOrder
    const CameraRig* _rig = nullptr;
    size_t _systemsSeen = 0;
    int _width = 540;
    int _height = 960;
    Letterbox _layout;
};

}  // namespace engine
