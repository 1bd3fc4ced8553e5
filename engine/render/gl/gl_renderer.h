#pragma once
// The OpenGL 3.3 core backend. Needs a current context (an SDL window's or an EGL surfaceless one)
// for its whole life. It always draws into its own framebuffer, so screenshots read the same way in
// a window and offscreen; in a window EndFrame copies the frame to the window's back buffer.
//
// Order inside a frame: opaque meshes (sorted by mesh and material, instanced), blob shadows,
// transparent meshes back to front, world UI, screen UI in submission order.
#include <cstdint>
#include <vector>

#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine {

struct Lighting {
    Vector3 sunDirection = Vector3{0.45f, -1.0f, 0.55f}.Normalized();  // the way the light travels
    Color sunColor = Color::Hex(0xA89478);
    Color skyColor = Color::Hex(0x8E96A8);
    Color groundColor = Color::Hex(0x6E5A50);
    Color rimColor = Color::Hex(0x403428);
    Color shadowColor = Color::Hex(0x3C2C34);
    Color fogColor = Color::Hex(0xF3E2C4);
    float fogStart = 40.0f;
    float fogEnd = 140.0f;
};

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
    TextureId CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(TextureId texture, int width, int height, const uint8_t* rgba) override;
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    void SetRenderTarget(TextureId texture) override { _nextTarget = texture; }

    // 0 (and an error logged) when the indices do not make whole triangles of the given vertices.
    MeshId CreateMesh(const MeshData& mesh);
    // With batching off every mesh is its own draw call: only for measuring what instancing saves.
    void SetBatching(bool enabled) { _batching = enabled; }
    Lighting& GetLighting() { return _lighting; }
    const Stats& LastStats() const { return _stats; }

private:
    struct Instance {
        float model[16];
        float color[4];
    };
    struct Item {
        uint64_t key = 0;
        float depth = 0;
        uint32_t instance = 0;
    };
    struct ShadowInstance {
        float centreRadius[4];
        float strength;
    };
    struct UiVertex {
        float position[3];
        float uv[2];
        float color[4];
        float localHalf[4];
        float radiusMode[2];
    };
    struct UiBatch {
        TextureId texture = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    struct GpuMesh {
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ebo = 0;
        int indexCount = 0;
        Vector3 boundsMin{};
        Vector3 boundsMax{};
    };
    struct Texture {
        uint32_t name = 0;
        int width = 0;
        int height = 0;
        uint32_t framebuffer = 0;  // made on first use as a render target
        uint32_t depth = 0;
    };
    struct Program {
        uint32_t name = 0;
        int viewProj = -1;
    };

    bool BuildPrograms();
    void EnsureMainFramebuffer(int width, int height);
    void UploadInstances();
    void DrawMeshItems(const std::vector<Item>& items, uint32_t firstSlot, bool opaque);
    void DrawShadows();
    void DrawUi(const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches, const Matrix4& viewProj,
                bool depthTest);
    void AppendQuad(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches, const UiQuad& quad,
                    const Matrix4* model);
    uint32_t TextureName(TextureId texture) const;

    bool _ok = false;
    bool _batching = true;
    Output _output;
    Lighting _lighting;
    Stats _stats;
    Stats _current;

    Program _mesh;
    int _uUseTexture = -1, _uUnlit = -1, _uOpaque = -1, _uCameraPosition = -1, _uSunDirection = -1, _uSunColor = -1,
        _uSkyColor = -1, _uGroundColor = -1, _uRimColor = -1, _uFogColor = -1, _uFogRange = -1;
    Program _shadow;
    Program _resolve;
    int _uShadowColor = -1;
    Program _ui;

    std::vector<GpuMesh> _meshes;
    MeshId _primitives[6] = {};
    std::vector<Texture> _textures;
    uint32_t _whiteTexture = 0;

    uint32_t _instanceVbo = 0;
    size_t _instanceCapacity = 0;  // bytes
    uint32_t _shadowVao = 0, _shadowQuadVbo = 0, _shadowVbo = 0;
    size_t _shadowCapacity = 0;
    uint32_t _emptyVao = 0;
    uint32_t _uiVao = 0, _uiVbo = 0;
    size_t _uiCapacity = 0;

    uint32_t _mainFramebuffer = 0, _mainColor = 0, _mainDepth = 0;
    int _mainWidth = 0, _mainHeight = 0;
    bool _hasFrame = false;
    void* _frameFence = nullptr;  // GLsync of the last offscreen frame
    static constexpr uint64_t FRAME_FENCE_TIMEOUT_NS = 1'000'000'000;

    // This frame.
    TextureId _nextTarget = 0;
    TextureId _target = 0;
    int _width = 0, _height = 0;
    bool _inFrame = false;
    CameraView _camera;
    Matrix4 _viewProj;
    std::vector<Instance> _instances;
    std::vector<Instance> _upload;
    std::vector<Item> _opaque;
    std::vector<Item> _transparent;
    std::vector<ShadowInstance> _shadows;
    std::vector<UiVertex> _worldUi;
    std::vector<UiBatch> _worldBatches;
    std::vector<UiVertex> _screenUi;
    std::vector<UiBatch> _screenBatches;
};

}  // namespace engine
