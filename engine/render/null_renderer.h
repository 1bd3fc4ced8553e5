#pragma once
// The renderer of headless runs and tests: accepts everything, draws nothing, and counts what it was
// given so that tests can see what the scene side submitted.
#include "engine/render/renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
public:
    struct FrameCounts {
        int meshes = 0;
        int worldUi = 0;
        int screenUi = 0;
        int shadows = 0;
    };

    bool IsNull() const override { return true; }
    void BeginFrame(int width, int height, Color clear) override;
    void SetCamera(const CameraView& camera) override { _camera = camera; }
    void DrawMesh(MeshId, const Material&, const Matrix4&) override { ++_current.meshes; }
    void DrawWorldUi(const UiQuad&, const Matrix4&) override { ++_current.worldUi; }
    void DrawScreenUi(const UiQuad&) override { ++_current.screenUi; }
    void DrawBlobShadow(Vector3, float, float) override { ++_current.shadows; }
    void EndFrame() override;

    // Distinct ids so that code comparing meshes or textures behaves as with a real backend.
    MeshId GetPrimitive(PrimitiveMesh primitive) override { return static_cast<MeshId>(primitive) + 1; }
    TextureId CreateTexture(int, int, TexelFormat, const uint8_t*) override { return ++_lastTexture; }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override {}
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }

    const FrameCounts& LastFrame() const { return _last; }
    const CameraView& LastCamera() const { return _camera; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    int FramesEnded() const { return _framesEnded; }

private:
    FrameCounts _current;
    FrameCounts _last;
    CameraView _camera;
    TextureId _lastTexture = 0;
    int _width = 0;
    int _height = 0;
    int _framesEnded = 0;
};

}  // namespace engine
