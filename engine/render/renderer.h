#pragma once
// The drawing interface the engine's scene side talks to. A backend queues what it is given
// between BeginFrame and EndFrame and draws it at EndFrame: 3D meshes batched by mesh and material
// (instanced), transparent parts sorted back to front, then world-space UI, then screen UI in
// submission order. The null backend accepts everything and draws nothing.
#include <cstdint>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/letterbox.h"

namespace engine {

using MeshId = uint32_t;     // 0 is no mesh
using TextureId = uint32_t;  // 0 is no texture (plain colour)

enum class PrimitiveMesh { Box, Cylinder, Sphere, Capsule, Cone, Plane };

// How a texture's pixels are laid out in memory, and kept by the backend.
enum class TexelFormat {
    Rgba8,      // four bytes a texel: red, green, blue, alpha
    Coverage8,  // one byte a texel, a mask for UiQuad::alphaTexture quads (glyphs): a quarter of the memory
};

struct Material {
    Color color = Color::White();
    bool unlit = false;
    TextureId texture = 0;
    // Transparent when color.a < 1.
    bool operator==(const Material&) const = default;
};

struct CameraView {
    Vector3 position{0, 10, -10};
    Quaternion rotation{};
    float fieldOfView = 40.0f;  // vertical, degrees
    float nearPlane = 0.3f;
    float farPlane = 500.0f;
};

// A screen or world UI rectangle. Screen quads are in pixels with the origin at the bottom left;
// world quads are in the local space given by their matrix.
struct UiQuad {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Color color = Color::White();
    TextureId texture = 0;
    // (u0, v0) goes with the corner (x0, y0), the bottom left; a texture's first row in memory is
    // v = 0, so a picture stored top row first is drawn upright with v0 = 1 and v1 = 0.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float cornerRadius = 0;  // in the quad's units; 0 for a sharp rectangle
    bool alphaTexture = false;  // the texture is a TexelFormat::Coverage8 mask (glyphs) tinted by color
    bool overWorld = false;     // world UI only: drawn over the whole world, nothing in front hides it
};

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual bool IsNull() const = 0;

    virtual void BeginFrame(int width, int height, Color clear) = 0;
    virtual void SetCamera(const CameraView& camera) = 0;
    virtual void DrawMesh(MeshId mesh, const Material& material, const Matrix4& model) = 0;
    virtual void DrawWorldUi(const UiQuad& quad, const Matrix4& model) = 0;
    virtual void DrawScreenUi(const UiQuad& quad) = 0;
    virtual void EndFrame() = 0;

    virtual MeshId GetPrimitive(PrimitiveMesh primitive) = 0;
    // The local bounds of a mesh the backend made; false when it cannot say (nothing is culled then).
    virtual bool MeshBounds(MeshId /*mesh*/, Vector3& /*min*/, Vector3& /*max*/) const { return false; }
    // `pixels` (or null for undefined contents) are rows from v = 0 in `format`; an update sends
    // pixels in the format the texture was made with.
    virtual TextureId CreateTexture(int width, int height, TexelFormat format, const uint8_t* pixels) = 0;
    virtual void UpdateTexture(TextureId texture, int width, int height, const uint8_t* pixels) = 0;
    // The last finished frame, RGBA rows from the top; false when there is nothing to read.
    virtual bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) = 0;

    // A soft dark disc on the ground plane (y = centre.y) under an object that casts a shadow.
    // Overlapping discs darken once, not twice. Backends without shadows ignore it.
    virtual void DrawBlobShadow(Vector3 /*centre*/, float /*radius*/, float /*strength*/) {}
    // Frames from the next BeginFrame on draw into `texture` (made with CreateTexture) instead of the
    // screen, with a transparent background and no blob shadows; 0 goes back to the screen.
    // Used for icons. Backends that cannot ignore it.
    virtual void SetRenderTarget(TextureId /*texture*/) {}
    // Where a frame shown in a window goes: into `layout.area` of the window's drawable, with the
    // rest cleared to `bars`. Backends that draw no window ignore it.
    virtual void SetWindowLayout(const Letterbox& /*layout*/, Color /*bars*/) {}
};

}  // namespace engine

namespace engine {

// A scene system that draws something of its own (world-space UI, particles, screen UI) implements
// this too; the render system calls every contributor after the scene's meshes, lowest order first.
class RenderContributor {
public:
    virtual ~RenderContributor() = default;
    virtual int RenderOrder() const = 0;  // world-space things below 100, screen UI from 100
    virtual void Contribute(Renderer& renderer, const CameraView& camera, int width, int height) = 0;
};

}  // namespace engine
