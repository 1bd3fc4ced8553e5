/*
 * Keeps meshes in GPU buffers and draws a frame's instances of them in as few calls as their order
 * allows. Init must succeed before meshes are created, since each vertex array refers to the
 * shared instance buffer. A frame then runs Clear, Add per instance, Upload, DrawOpaque and
 * DrawTransparent, in that order. Add files small sortable items that point into the instance
 * list; Upload sorts them and writes the instances in draw order, so an item's position in its
 * list is also its slot in the buffer.
 */
#include "engine/render/gl/mesh_pass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/platform/log.h"
#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_shaders.h"

namespace engine::gl {
namespace {

// Packs what must match for instances to share a call, with the mesh in the high half so sorting
// groups by mesh first. Mesh 2, texture 3, unlit gives 2 in the high half and 3 * 2 + 1 = 7 in the
// low one. A texture id must fit in 31 bits, or it would spill into the mesh.
constexpr uint64_t MakeKey(MeshId mesh, TextureId texture, bool unlit) {
    return (static_cast<uint64_t>(mesh) << 32) | (static_cast<uint64_t>(texture) << 1) | (unlit ? 1u : 0u);
}
constexpr MeshId KeyMesh(uint64_t key) { return static_cast<MeshId>(key >> 32); }
// The mask drops the mesh half before the shift drops the unlit bit: 7 >> 1 gives texture 3 back.
constexpr TextureId KeyTexture(uint64_t key) { return static_cast<TextureId>((key & 0xFFFFFFFFu) >> 1); }
constexpr bool KeyUnlit(uint64_t key) { return (key & 1u) != 0; }

}  // namespace

// Makes GL calls, so the context must still be current when the pass is destroyed.
MeshPass::~MeshPass() {
    for (GpuMesh& m : _meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    if (_instanceVbo) glDeleteBuffers(1, &_instanceVbo);
    if (_program) glDeleteProgram(_program);
}

bool MeshPass::Init() {
    _program = LinkProgram(MESH_VERTEX, MESH_FRAGMENT);
    if (!_program) return false;
    const GLuint p = _program;
    _uViewProj = glGetUniformLocation(p, "uViewProj");
    _uUseTexture = glGetUniformLocation(p, "uUseTexture");
    _uUnlit = glGetUniformLocation(p, "uUnlit");
    _uOpaque = glGetUniformLocation(p, "uOpaque");
    _uCameraPosition = glGetUniformLocation(p, "uCameraPosition");
    _uSunDirection = glGetUniformLocation(p, "uSunDirection");
    _uSunColor = glGetUniformLocation(p, "uSunColor");
    _uSkyColor = glGetUniformLocation(p, "uSkyColor");
    _uGroundColor = glGetUniformLocation(p, "uGroundColor");
    _uRimColor = glGetUniformLocation(p, "uRimColor");
    _uFogColor = glGetUniformLocation(p, "uFogColor");
    _uFogRange = glGetUniformLocation(p, "uFogRange");
    glUseProgram(p);
    // The sampler keeps this value for the program's life, so DrawItems need only bind its texture
    // to unit 0.
    glUniform1i(glGetUniformLocation(p, "uTexture"), 0);
    glUseProgram(0);
    glGenBuffers(1, &_instanceVbo);
    _instances.reserve(4096);
    _upload.reserve(4096);
    _opaque.reserve(4096);
    _sorted.reserve(4096);
    _groups.reserve(512);
    _transparent.reserve(256);
    return true;
}

// Vertices without indices are taken in order, three per triangle: 6 vertices become indices 0 to
// 5, two triangles.
MeshId MeshPass::CreateMesh(const MeshData& data) {
    std::vector<uint32_t> sequential;
    const std::vector<uint32_t>* indices = &data.indices;
    if (data.indices.empty()) {
        sequential.resize(data.vertices.size());
        for (size_t i = 0; i < sequential.size(); ++i) sequential[i] = static_cast<uint32_t>(i);
        indices = &sequential;
    }
    // An index past the vertices would make the driver read outside the buffer.
    const bool inRange = std::all_of(indices->begin(), indices->end(),
                                     [&](uint32_t i) { return i < data.vertices.size(); });
    // all_of is true for an empty list, so emptiness needs its own test; the bounds below read the
    // first index.
    if (indices->empty() || indices->size() % 3 != 0 || !inRange) {
        log::Error("CreateMesh: {} vertices and {} indices do not make whole triangles", data.vertices.size(),
                   indices->size());
        return 0;
    }
    GpuMesh mesh;
    mesh.indexCount = static_cast<int>(indices->size());
    // The bounds come from the vertices themselves: culling trusts them.
    mesh.boundsMin = mesh.boundsMax = data.vertices[(*indices)[0]].position;
    // Covers all the vertices, including any that no index uses, so the box may be larger than
    // what is drawn but never smaller.
    for (const MeshVertex& v : data.vertices) {
        mesh.boundsMin = {std::min(mesh.boundsMin.x, v.position.x), std::min(mesh.boundsMin.y, v.position.y),
                          std::min(mesh.boundsMin.z, v.position.z)};
        mesh.boundsMax = {std::max(mesh.boundsMax.x, v.position.x), std::max(mesh.boundsMax.y, v.position.y),
                          std::max(mesh.boundsMax.z, v.position.z)};
    }
    glGenVertexArrays(1, &mesh.vao);
    // Bound before the buffers because the vertex array records the element buffer and the
    // attribute layout.
    glBindVertexArray(mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &mesh.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices->size() * sizeof(uint32_t)),
                 indices->data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, uv)));
    // Per-instance attributes; their offsets are set per batch when drawing.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Locations 3 to 6 are the model matrix's columns and 7 the colour, as in MESH_VERTEX. Divisor
    // 1 advances them once per instance rather than per vertex.
    for (GLuint i = 3; i <= 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(0));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    _meshes.push_back(mesh);
    // The id is the index plus one, which leaves 0 for "no mesh". Meshes are never removed singly,
    // so an id stays good for the life of the pass.
    return static_cast<MeshId>(_meshes.size());
}

bool MeshPass::Bounds(MeshId mesh, Vector3& min, Vector3& max) const {
    if (mesh == 0 || mesh > _meshes.size()) return false;
    min = _meshes[mesh - 1].boundsMin;
    max = _meshes[mesh - 1].boundsMax;
    return true;
}

// Empties the lists but keeps their capacity for the next frame.
void MeshPass::Clear() {
    _instances.clear();
    _opaque.clear();
    _transparent.clear();
}

// An unknown mesh id is dropped here, so the draw loop can index _meshes without checking.
void MeshPass::Add(MeshId mesh, const Material& material, const Matrix4& model, const CameraView& camera) {
    if (mesh == 0 || mesh > _meshes.size()) return;
    Instance instance;
    std::memcpy(instance.model, model.m, sizeof(instance.model));
    instance.color[0] = material.color.r;
    instance.color[1] = material.color.g;
    instance.color[2] = material.color.b;
    instance.color[3] = material.color.a;
    const uint32_t index = static_cast<uint32_t>(_instances.size());
    _instances.push_back(instance);
    const Vector3 position{model.m[12], model.m[13], model.m[14]};
    // Distance along the view direction to the model's origin, not to its nearest point; it is
    // negative behind the camera.
    const float depth = Vector3::Dot(position - camera.position, camera.rotation * Vector3::Forward());
    const Item item{MakeKey(mesh, material.texture, material.unlit), depth, index};
    // Only the material's alpha decides. A texture with transparent texels under a material alpha
    // of 1 is drawn opaque, and the shader then writes alpha 1.
    if (material.color.a < 1.0f) {
        _transparent.push_back(item);
    } else {
        _opaque.push_back(item);
    }
}

// For example, key A at depths 7 and 4 and key B at depth 1 sort to A4, A7, B1. The groups are A
// from 0 to 2 with nearest 4, and B from 2 to 3 with nearest 1, so the final order is B1, A4, A7.
void MeshPass::Upload() {
    // Opaque: grouped by mesh, then texture and lighting, so each group is one instanced call; the
    // instances inside a group nearest first, and the groups in the order of their nearest instance.
    // The depth test then turns away most hidden fragments before they are shaded, and a software
    // rasteriser pays for every fragment it shades.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        if (a.key != b.key) return a.key < b.key;
        // std::sort is not stable, so the instance index settles equal depths the same way each
        // frame.
        return a.depth != b.depth ? a.depth < b.depth : a.instance < b.instance;
    });
    _groups.clear();
    for (uint32_t i = 0; i < _opaque.size(); ++i) {
        // The first item of a key is its nearest, so its depth serves for the whole group.
        if (i == 0 || _opaque[i].key != _opaque[i - 1].key) _groups.push_back({_opaque[i].depth, i, i});
        _groups.back().end = i + 1;
    }
    std::sort(_groups.begin(), _groups.end(), [](const Group& a, const Group& b) {
        return a.nearest != b.nearest ? a.nearest < b.nearest : a.begin < b.begin;
    });
    _sorted.clear();
    for (const Group& group : _groups) _sorted.insert(_sorted.end(), _opaque.begin() + group.begin, _opaque.begin() + group.end);
    _opaque.swap(_sorted);
    // Transparent: far to near; equal depths keep submission order so nothing flickers.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    // Opaque instances first, transparent ones straight after; DrawTransparent counts on this when
    // it starts at slot _opaque.size().
    _upload.clear();
    for (const Item& item : _opaque) _upload.push_back(_instances[item.instance]);
    for (const Item& item : _transparent) _upload.push_back(_instances[item.instance]);
    StreamUpload(GL_ARRAY_BUFFER, _instanceVbo, _instanceCapacity, _upload.data(), _upload.size() * sizeof(Instance));
}

// Run this even when nothing is opaque: it sets the camera and lighting uniforms, the winding and
// the depth function that DrawTransparent reuses without setting them again.
int MeshPass::DrawOpaque(const Matrix4& viewProj, const CameraView& camera, const Lighting& lighting,
                         const TextureTable& textures) {
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(_uCameraPosition, camera.position.x, camera.position.y, camera.position.z);
    const Vector3 sun = lighting.sunDirection.Normalized();
    glUniform3f(_uSunDirection, sun.x, sun.y, sun.z);
    SetColor3(_uSunColor, lighting.sunColor);
    SetColor3(_uSkyColor, lighting.skyColor);
    SetColor3(_uGroundColor, lighting.groundColor);
    SetColor3(_uRimColor, lighting.rimColor);
    SetColor3(_uFogColor, lighting.fogColor);
    glUniform2f(_uFogRange, lighting.fogStart, lighting.fogEnd);

    // The engine's triangles wind the other way once z is mirrored into GL's eye space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    return DrawItems(_opaque, 0, true, textures);
}

int MeshPass::DrawTransparent(const TextureTable& textures) {
    if (_transparent.empty()) return 0;
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Transparent surfaces are tested against the depth buffer but do not write it, so they cannot
    // hide one another. The mask is still off on return, and depth clears obey it too.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own source factor of one, so the target gathers coverage: 0.5 over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    return DrawItems(_transparent, static_cast<uint32_t>(_opaque.size()), false, textures);
}

// firstSlot is where the list's first item sits in the instance buffer. Only neighbours with equal
// keys are merged, so the back-to-front order of transparent items survives batching.
int MeshPass::DrawItems(const std::vector<Item>& items, uint32_t firstSlot, bool opaque, const TextureTable& textures) {
    if (items.empty()) return 0;
    int calls = 0;
    glUseProgram(_program);
    glUniform1i(_uOpaque, opaque ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // glVertexAttribPointer captures the buffer bound here; binding a vertex array in the loop
    // does not change it.
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    size_t i = 0;
    uint64_t boundKey = ~0ull;
    while (i < items.size()) {
        const uint64_t key = items[i].key;
        size_t end = i + 1;
        if (batching) {
            while (end < items.size() && items[end].key == key) ++end;
        }
        const GpuMesh& mesh = _meshes[KeyMesh(key) - 1];
        // With batching off, neighbours often share a key, and this skips binding the same state
        // again.
        if (key != boundKey) {
            glBindVertexArray(mesh.vao);
            const TextureId texture = KeyTexture(key);
            glUniform1i(_uUseTexture, texture != 0 ? 1 : 0);
            glUniform1i(_uUnlit, KeyUnlit(key) ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, textures.Name(texture));
            boundKey = key;
        }
        // GL 3.3 has no base instance for a draw, so the attribute pointers are moved to the
        // batch's first slot instead. Transparent item 2 after 10 opaque ones starts at 12 *
        // sizeof(Instance).
        const size_t base = (firstSlot + i) * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + column * 4 * sizeof(float)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, Offset(0), static_cast<GLsizei>(end - i));
        ++calls;
        i = end;
    }
    // Unbinding keeps a later element buffer binding from changing the last mesh's vertex array.
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
