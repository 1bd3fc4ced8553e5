#pragma once
// The OpenGL 3.3 core backend. Needs a current context (an SDL window's or an EGL surfaceless one)
// for its whole life. Offscreen it draws into its own framebuffer, which screenshots read. In a
// window it draws straight into the window's back buffer, inside the game area, when the window
// has the depth and alpha the passes need and no frame is read back (SetWindowDirect); otherwise
// into its own framebuffer, which EndFrame copies to the window: a copy a software rasteriser pays
// for with every pixel of every frame.
//
// Order inside a frame: opaque meshes (sorted by mesh and material, instanced, nearest first), blob shadows,
// transparent meshes back to front, world UI, screen UI in submission order. Each pass owns its
// program and buffers (mesh_pass, shadow_pass, ui_pass); this class owns the frame buffers and
// the textures and runs the passes in that order.
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_util.h"
#include "engine/render/gl/lighting.h"
#include "engine/render/gl/mesh_pass.h"
#include "engine/render/gl/shadow_pass.h"
#include "engine/render/gl/ui_pass.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

class GlRenderer final : public Renderer {
public:
    enum class Output { Offscreen, Window };
    struct Stats {
        int drawCalls = 0;
        int instances = 0;
    };

    explicit GlRenderer(Output output);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // False when the shaders did not build; the renderer then draws nothing.
    bool Ok() const { return _ok; }

    bool IsNull() const override { return false; }
    void BeginFrame(int width, int height, Color clear) override;
    void SetCamera(const CameraView& camera) override;
    void DrawMesh(MeshId mesh, const Material& material, const Matrix4& model) override;
    void DrawWorldUi(const UiQuad& quad, const Matrix4& model) override;
    void DrawScreenUi(const UiQuad& quad) override;
    void DrawBlobShadow(Vector3 centre, float radius, float strength) override;
    void EndFrame() override;

    MeshId GetPrimitive(PrimitiveMesh primitive) override;
    bool MeshBounds(MeshId mesh, Vector3& min, Vector3& max) const override;
    TextureId CreateTexture(int width, int height, TexelFormat format, const uint8_t* pixels) override;
    void UpdateTexture(TextureId texture, int width, int height, const uint8_t* pixels) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void SetRenderTarget(TextureId texture) override { _nextTarget = texture; }
    void SetWindowLayout(const Letterbox& layout, Color bars) override {
        _windowLayout = layout;
        _barColor = bars;
    }

    // In a window: whether frames may go straight into the window's back buffer. Then ReadPixels
    // has no frame to read; a run that takes screenshots leaves it off.
    void SetWindowDirect(bool direct) { _windowDirect = direct; }
    bool DrawsIntoWindow() const { return _output == Output::Window && _windowDirect; }

    // 0 (and an error logged) when the indices do not make whole triangles of the given vertices.
    MeshId CreateMesh(const MeshData& mesh);
    // With batching off every mesh is its own draw call: only for measuring what instancing saves.
    void SetBatching(bool enabled) { _meshPass.batching = enabled; }
    Lighting& GetLighting() { return _lighting; }
    const Stats& LastStats() const { return _stats; }

private:
    void EnsureMainFramebuffer(int width, int height);
    // Binds where this frame's game area is drawn and returns its corner in that framebuffer.
    PixelRect BindGameArea();
    void ClearWindowBars();

    bool _ok = false;
    Output _output;
    Lighting _lighting;
    Stats _stats;
    Stats _current;

    gl::MeshPass _meshPass;
    gl::ShadowPass _shadowPass;
    gl::UiPass _uiPass;
    gl::UiList _worldUi;
    gl::UiList _worldUiOverWorld;
    gl::UiList _screenUi;
    MeshId _primitives[6] = {};
    gl::TextureTable _textures;

    uint32_t _mainFramebuffer = 0, _mainColor = 0, _mainDepth = 0;
    int _mainWidth = 0, _mainHeight = 0;
    bool _hasFrame = false;  // the main framebuffer holds a finished frame
    bool _windowDirect = false;
    Letterbox _windowLayout;
    Color _barColor = Color::Black();
    void* _frameFence = nullptr;  // GLsync of the last offscreen frame
    static constexpr uint64_t FRAME_FENCE_TIMEOUT_NS = 1'000'000'000;

    // This frame.
    TextureId _nextTarget = 0;
    TextureId _target = 0;
    int _width = 0, _height = 0;
    bool _inFrame = false;
    CameraView _camera;
    Matrix4 _viewProj;
};

}  // namespace engine
