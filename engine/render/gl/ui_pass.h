#pragma once
// Screen and world-space UI: rounded, textured or glyph-masked quads drawn in submission order,
// one call per run of quads with the same texture.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_util.h"
#include "engine/render/renderer.h"

namespace engine::gl {

// A frame's quads of one layer, as vertices ready to stream.
class UiList {
public:
    void Clear() {
        _vertices.clear();
        _batches.clear();
    }
    // `model` carries a world quad from its local space; null for a screen quad in pixels.
    void Append(const UiQuad& quad, const Matrix4* model);
    void Reserve(size_t quads) { _vertices.reserve(quads * 6); }

private:
    friend class UiPass;
    struct Vertex {
        float position[3];
        float uv[2];
        float color[4];
        float localHalf[4];
        float radiusMode[2];
    };
    struct Batch {
        TextureId texture = 0;
        uint32_t first = 0;
        uint32_t count = 0;
    };
    std::vector<Vertex> _vertices;
    std::vector<Batch> _batches;
};

class UiPass {
public:
    UiPass() = default;
    ~UiPass();
    UiPass(const UiPass&) = delete;
    UiPass& operator=(const UiPass&) = delete;

    // False when the program did not build.
    bool Init();
    // Returns the draw calls it made.
    int Draw(const UiList& list, const Matrix4& viewProj, bool depthTest, const TextureTable& textures);

private:
    uint32_t _program = 0;
    int _uViewProj = -1;
    uint32_t _vao = 0, _vbo = 0;
    size_t _capacity = 0;  // bytes
};

}  // namespace engine::gl
