#pragma once
// What the GL backend's passes share: program building, streamed buffers and the texture table.
// Everything here needs the backend's context current.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/renderer.h"

namespace engine::gl {

// 0, with the compiler's or linker's message logged, when the sources do not build.
uint32_t LinkProgram(const char* vertex, const char* fragment);
// Grows a stream buffer only when it must, so a steady frame allocates nothing on either side.
void StreamUpload(uint32_t target, uint32_t buffer, size_t& capacity, const void* data, size_t bytes);
inline const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }
void SetColor3(int location, Color c);

struct Texture {
    uint32_t name = 0;
    int width = 0;
    int height = 0;
    TexelFormat format = TexelFormat::Rgba8;
    uint32_t framebuffer = 0;  // made on first use as a render target
    uint32_t depth = 0;
};

// TextureId n is textures[n - 1]; 0 and unknown ids draw with the plain white texture.
struct TextureTable {
    std::vector<Texture> textures;
    uint32_t white = 0;

    uint32_t Name(TextureId texture) const {
        if (texture == 0 || texture > textures.size()) return white;
        return textures[texture - 1].name;
    }
};

}  // namespace engine::gl
