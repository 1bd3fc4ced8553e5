#pragma once
// Blob shadows: soft discs gathered into the frame's alpha channel with MIN blending, so that
// overlapping discs darken once, then a pass over the same discs' squares that tints the colour
// by what was gathered and sets the alpha back to opaque (a full-screen pass would blend every
// pixel of the frame for the few under the discs). Drawn after the opaque meshes, before the
// transparent ones.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine::gl {

class ShadowPass {
public:
    ShadowPass() = default;
    ~ShadowPass();
    ShadowPass(const ShadowPass&) = delete;
    ShadowPass& operator=(const ShadowPass&) = delete;

    // False when a program did not build.
    bool Init();
    void Clear() { _shadows.clear(); }
    void Add(Vector3 centre, float radius, float strength);
    // Returns the draw calls it made.
    int Draw(const Matrix4& viewProj, Color shadowColor);

private:
    struct ShadowInstance {
        float centreRadius[4];
        float strength;
    };

    uint32_t _program = 0;
    int _uViewProj = -1;
    uint32_t _resolve = 0;
    int _uResolveViewProj = -1;
    int _uShadowColor = -1;
    uint32_t _vao = 0, _quadVbo = 0, _instanceVbo = 0;
    size_t _capacity = 0;  // bytes
    std::vector<ShadowInstance> _shadows;
};

}  // namespace engine::gl
