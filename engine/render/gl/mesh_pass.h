#pragma once
// The GL backend's meshes and their pass: opaque meshes grouped by mesh, texture and lighting so
// that each group is one instanced, indexed call, nearest groups first, then transparent ones back
// to front.
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_util.h"
#include "engine/render/gl/lighting.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/renderer.h"

namespace engine::gl {

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // False when the program did not build.
    bool Init();
    // 0 (and an error logged) when the indices do not make whole triangles of the given vertices.
    MeshId CreateMesh(const MeshData& mesh);
    bool Bounds(MeshId mesh, Vector3& min, Vector3& max) const;

    void Clear();
    void Add(MeshId mesh, const Material& material, const Matrix4& model, const CameraView& camera);
    int InstanceCount() const { return static_cast<int>(_instances.size()); }
    // Sorts this frame's meshes and streams their instances; before either draw.
    void Upload();
    // Each returns the draw calls it made.
    int DrawOpaque(const Matrix4& viewProj, const CameraView& camera, const Lighting& lighting,
                   const TextureTable& textures);
    int DrawTransparent(const TextureTable& textures);

    // Off: every mesh is its own draw call, only for measuring what instancing saves.
    bool batching = true;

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
    // One instanced call's run of _opaque, and its nearest instance's depth.
    struct Group {
        float nearest = 0;
        uint32_t begin = 0;
        uint32_t end = 0;
    };
    struct GpuMesh {
        uint32_t vao = 0;
        uint32_t vbo = 0;
        uint32_t ebo = 0;
        int indexCount = 0;
        Vector3 boundsMin{};
        Vector3 boundsMax{};
    };

    int DrawItems(const std::vector<Item>& items, uint32_t firstSlot, bool opaque, const TextureTable& textures);

    uint32_t _program = 0;
    int _uViewProj = -1, _uUseTexture = -1, _uUnlit = -1, _uOpaque = -1, _uCameraPosition = -1, _uSunDirection = -1,
        _uSunColor = -1, _uSkyColor = -1, _uGroundColor = -1, _uRimColor = -1, _uFogColor = -1, _uFogRange = -1;
    std::vector<GpuMesh> _meshes;
    uint32_t _instanceVbo = 0;
    size_t _instanceCapacity = 0;  // bytes

    // This frame.
    std::vector<Instance> _instances;
    std::vector<Instance> _upload;
    std::vector<Item> _opaque;
    std::vector<Item> _sorted;  // _opaque in drawing order, swapped with it
    std::vector<Group> _groups;
    std::vector<Item> _transparent;
};

}  // namespace engine::gl
