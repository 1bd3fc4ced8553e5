/*
 * Turns draw calls into entries in plain lists, which a test reads after running a frame.
 * BeginFrame empties the lists, so they hold the latest frame's submissions and stay readable
 * after EndFrame until the next frame starts. The texture counters are not reset and run on over
 * the renderer's whole life.
 */
#pragma once
// A renderer that keeps what it was asked to draw, for checking what the scene side submits.
#include <vector>

#include "engine/render/renderer.h"

namespace engine::testing {

class RecordingRenderer : public Renderer {
public:
    struct MeshDraw {
        MeshId mesh = 0;
        Material material;
        Matrix4 model;
    };
    struct WorldQuad {
        UiQuad quad;
        Matrix4 model;
    };
    struct Shadow {
        Vector3 centre;
        float radius = 0;
        float strength = 0;
    };

    std::vector<MeshDraw> meshes;
    std::vector<UiQuad> screenQuads;
    std::vector<WorldQuad> worldQuads;
    std::vector<Shadow> shadows;
    int texturesCreated = 0;
    int textureUpdates = 0;

    void Clear() {
        meshes.clear();
        screenQuads.clear();
        worldQuads.clear();
        shadows.clear();
    }

    // False is what gets meshes submitted here; the render system skips them for a null renderer.
    bool IsNull() const override { return false; }
    void BeginFrame(int, int, Color) override { Clear(); }
    void SetCamera(const CameraView&) override {}
    void DrawMesh(MeshId mesh, const Material& material, const Matrix4& model) override {
        meshes.push_back({mesh, material, model});
    }
    void DrawWorldUi(const UiQuad& quad, const Matrix4& model) override { worldQuads.push_back({quad, model}); }
    void DrawScreenUi(const UiQuad& quad) override { screenQuads.push_back(quad); }
    void DrawBlobShadow(Vector3 centre, float radius, float strength) override {
        shadows.push_back({centre, radius, strength});
    }
    void EndFrame() override {}
    // Offset by 100, so an enumerator of value 2 gives id 102 and none gives 0.
    MeshId GetPrimitive(PrimitiveMesh primitive) override { return 100 + static_cast<MeshId>(primitive); }
    // Ids follow the creation count: the first texture is 1, the second 2.
    TextureId CreateTexture(int, int, TexelFormat, const uint8_t*) override { return static_cast<TextureId>(++texturesCreated); }
    void UpdateTexture(TextureId, int, int, const uint8_t*) override { ++textureUpdates; }
    bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
};

}  // namespace engine::testing
