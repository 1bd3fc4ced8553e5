#define GL_GLEXT_PROTOTYPES 1
#include "engine/render/gl/gl_renderer.h"

#include <GL/glcorearb.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/platform/log.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_math.h"

// Mesa's libGL exports every core entry point, and the dispatch follows whichever context is
// current, SDL's (GLX) or EGL's, so the prototypes are called directly without a loader.

namespace engine {
namespace {

constexpr uint64_t MakeKey(MeshId mesh, TextureId texture, bool unlit) {
    return (static_cast<uint64_t>(mesh) << 32) | (static_cast<uint64_t>(texture) << 1) | (unlit ? 1u : 0u);
}
constexpr MeshId KeyMesh(uint64_t key) { return static_cast<MeshId>(key >> 32); }
constexpr TextureId KeyTexture(uint64_t key) { return static_cast<TextureId>((key & 0xFFFFFFFFu) >> 1); }
constexpr bool KeyUnlit(uint64_t key) { return (key & 1u) != 0; }

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        log::Error("shader did not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertex, const char* fragment) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        log::Error("shader program did not link: {}", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Grows a stream buffer only when it must, so a steady frame allocates nothing on either side.
void StreamUpload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);  // orphan
    }
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace

GlRenderer::GlRenderer(Output output) : _output(output) {
    _ok = BuildPrograms();
    if (!_ok) return;

    glGenBuffers(1, &_instanceVbo);
    for (int i = 0; i < 6; ++i) _primitives[i] = CreateMesh(BuildPrimitiveMesh(static_cast<PrimitiveMesh>(i)));

    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &_shadowQuadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowQuadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &_shadowVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(offsetof(ShadowInstance, strength)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &_emptyVao);

    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, localHalf)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(UiVertex, radiusMode)));
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_whiteTexture);
    glBindTexture(GL_TEXTURE_2D, _whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    _instances.reserve(4096);
    _upload.reserve(4096);
    _opaque.reserve(4096);
    _transparent.reserve(256);
    _shadows.reserve(1024);
    _worldUi.reserve(1024);
    _screenUi.reserve(4096);
}

GlRenderer::~GlRenderer() {
    if (_frameFence) glDeleteSync(static_cast<GLsync>(_frameFence));
    for (GpuMesh& m : _meshes) {
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
        glDeleteVertexArrays(1, &m.vao);
    }
    for (Texture& t : _textures) {
        if (t.framebuffer) glDeleteFramebuffers(1, &t.framebuffer);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
        if (t.name) glDeleteTextures(1, &t.name);
    }
    const GLuint buffers[] = {_instanceVbo, _shadowQuadVbo, _shadowVbo, _uiVbo};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {_shadowVao, _emptyVao, _uiVao};
    glDeleteVertexArrays(3, arrays);
    if (_whiteTexture) glDeleteTextures(1, &_whiteTexture);
    if (_mainFramebuffer) glDeleteFramebuffers(1, &_mainFramebuffer);
    if (_mainColor) glDeleteRenderbuffers(1, &_mainColor);
    if (_mainDepth) glDeleteRenderbuffers(1, &_mainDepth);
    for (Program* p : {&_mesh, &_shadow, &_resolve, &_ui}) {
        if (p->name) glDeleteProgram(p->name);
    }
}

bool GlRenderer::BuildPrograms() {
    _mesh.name = LinkProgram(gl::MESH_VERTEX, gl::MESH_FRAGMENT);
    _shadow.name = LinkProgram(gl::SHADOW_VERTEX, gl::SHADOW_FRAGMENT);
    _resolve.name = LinkProgram(gl::FULLSCREEN_VERTEX, gl::SHADOW_RESOLVE_FRAGMENT);
    _ui.name = LinkProgram(gl::UI_VERTEX, gl::UI_FRAGMENT);
    if (!_mesh.name || !_shadow.name || !_resolve.name || !_ui.name) return false;

    const GLuint m = _mesh.name;
    _mesh.viewProj = glGetUniformLocation(m, "uViewProj");
    _uUseTexture = glGetUniformLocation(m, "uUseTexture");
    _uUnlit = glGetUniformLocation(m, "uUnlit");
    _uOpaque = glGetUniformLocation(m, "uOpaque");
    _uCameraPosition = glGetUniformLocation(m, "uCameraPosition");
    _uSunDirection = glGetUniformLocation(m, "uSunDirection");
    _uSunColor = glGetUniformLocation(m, "uSunColor");
    _uSkyColor = glGetUniformLocation(m, "uSkyColor");
    _uGroundColor = glGetUniformLocation(m, "uGroundColor");
    _uRimColor = glGetUniformLocation(m, "uRimColor");
    _uFogColor = glGetUniformLocation(m, "uFogColor");
    _uFogRange = glGetUniformLocation(m, "uFogRange");
    glUseProgram(m);
    glUniform1i(glGetUniformLocation(m, "uTexture"), 0);
    _shadow.viewProj = glGetUniformLocation(_shadow.name, "uViewProj");
    _uShadowColor = glGetUniformLocation(_resolve.name, "uShadowColor");
    _ui.viewProj = glGetUniformLocation(_ui.name, "uViewProj");
    glUseProgram(_ui.name);
    glUniform1i(glGetUniformLocation(_ui.name, "uTexture"), 0);
    glUseProgram(0);
    return true;
}

MeshId GlRenderer::CreateMesh(const MeshData& data) {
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
    if (indices->empty() || indices->size() % 3 != 0 || !inRange) {
        log::Error("CreateMesh: {} vertices and {} indices do not make whole triangles", data.vertices.size(),
                   indices->size());
        return 0;
    }
    GpuMesh mesh;
    mesh.indexCount = static_cast<int>(indices->size());
    // The bounds come from the vertices themselves: culling trusts them.
    mesh.boundsMin = mesh.boundsMax = data.vertices[(*indices)[0]].position;
    for (const MeshVertex& v : data.vertices) {
        mesh.boundsMin = {std::min(mesh.boundsMin.x, v.position.x), std::min(mesh.boundsMin.y, v.position.y),
                          std::min(mesh.boundsMin.z, v.position.z)};
        mesh.boundsMax = {std::max(mesh.boundsMax.x, v.position.x), std::max(mesh.boundsMax.y, v.position.y),
                          std::max(mesh.boundsMax.z, v.position.z)};
    }
    glGenVertexArrays(1, &mesh.vao);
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
    for (GLuint i = 3; i <= 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(0));
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    _meshes.push_back(mesh);
    return static_cast<MeshId>(_meshes.size());
}

MeshId GlRenderer::GetPrimitive(PrimitiveMesh primitive) { return _primitives[static_cast<int>(primitive)]; }

bool GlRenderer::MeshBounds(MeshId mesh, Vector3& min, Vector3& max) const {
    if (mesh == 0 || mesh > _meshes.size()) return false;
    min = _meshes[mesh - 1].boundsMin;
    max = _meshes[mesh - 1].boundsMax;
    return true;
}

TextureId GlRenderer::CreateTexture(int width, int height, const uint8_t* rgba) {
    Texture t;
    t.width = width;
    t.height = height;
    glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _textures.push_back(t);
    return static_cast<TextureId>(_textures.size());
}

void GlRenderer::UpdateTexture(TextureId texture, int width, int height, const uint8_t* rgba) {
    if (texture == 0 || texture > _textures.size()) {
        log::Warning("UpdateTexture: no texture {}", texture);
        return;
    }
    Texture& t = _textures[texture - 1];
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (width == t.width && height == t.height) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        t.width = width;
        t.height = height;
        if (t.depth) {
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        }
    }
}

uint32_t GlRenderer::TextureName(TextureId texture) const {
    if (texture == 0 || texture > _textures.size()) return _whiteTexture;
    return _textures[texture - 1].name;
}

void GlRenderer::EnsureMainFramebuffer(int width, int height) {
    if (_mainFramebuffer && width == _mainWidth && height == _mainHeight) return;
    if (!_mainFramebuffer) {
        glGenFramebuffers(1, &_mainFramebuffer);
        glGenRenderbuffers(1, &_mainColor);
        glGenRenderbuffers(1, &_mainDepth);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, _mainColor);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, _mainDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, _mainFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _mainColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _mainDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) log::Error("frame buffer is incomplete");
    _mainWidth = width;
    _mainHeight = height;
}

void GlRenderer::BeginFrame(int width, int height, Color clear) {
    _inFrame = true;
    _width = std::max(1, width);
    _height = std::max(1, height);
    _target = _nextTarget;
    _current = {};
    _instances.clear();
    _opaque.clear();
    _transparent.clear();
    _shadows.clear();
    _worldUi.clear();
    _worldBatches.clear();
    _screenUi.clear();
    _screenBatches.clear();
    if (!_ok) return;

    if (_target != 0 && _target <= _textures.size()) {
        Texture& t = _textures[_target - 1];
        if (!t.framebuffer) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenRenderbuffers(1, &t.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
            glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.name, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        _width = t.width;
        _height = t.height;
    } else {
        _target = 0;
        EnsureMainFramebuffer(_width, _height);
        glBindFramebuffer(GL_FRAMEBUFFER, _mainFramebuffer);
        // Shadows gather in the alpha channel, which must start opaque.
        clear.a = 1.0f;
    }
    glViewport(0, 0, _width, _height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::SetCamera(const CameraView& camera) {
    _camera = camera;
    _viewProj = ViewProjection(camera, static_cast<float>(_width) / static_cast<float>(_height));
}

void GlRenderer::DrawMesh(MeshId mesh, const Material& material, const Matrix4& model) {
    if (mesh == 0 || mesh > _meshes.size()) return;
    Instance instance;
    std::memcpy(instance.model, model.m, sizeof(instance.model));
    instance.color[0] = material.color.r;
    instance.color[1] = material.color.g;
    instance.color[2] = material.color.b;
    instance.color[3] = material.color.a;
    const uint32_t index = static_cast<uint32_t>(_instances.size());
    _instances.push_back(instance);
    Item item{MakeKey(mesh, material.texture, material.unlit), 0.0f, index};
    if (material.color.a < 1.0f) {
        const Vector3 position{model.m[12], model.m[13], model.m[14]};
        item.depth = Vector3::Dot(position - _camera.position, _camera.rotation * Vector3::Forward());
        _transparent.push_back(item);
    } else {
        _opaque.push_back(item);
    }
}

void GlRenderer::DrawBlobShadow(Vector3 centre, float radius, float strength) {
    if (radius <= 0 || strength <= 0) return;
    _shadows.push_back({{centre.x, centre.y, centre.z, radius}, mathf::Clamp01(strength)});
}

void GlRenderer::AppendQuad(std::vector<UiVertex>& vertices, std::vector<UiBatch>& batches, const UiQuad& q,
                            const Matrix4* model) {
    const float hx = (q.x1 - q.x0) * 0.5f, hy = (q.y1 - q.y0) * 0.5f;
    const float radius = std::min({q.cornerRadius, std::fabs(hx), std::fabs(hy)});
    const float mode = q.texture == 0 ? 0.0f : (q.alphaTexture ? 2.0f : 1.0f);
    const float xs[4] = {q.x0, q.x1, q.x1, q.x0};
    const float ys[4] = {q.y0, q.y0, q.y1, q.y1};
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    if (batches.empty() || batches.back().texture != q.texture) {
        batches.push_back({q.texture, static_cast<uint32_t>(vertices.size()), 0});
    }
    for (int i : order) {
        UiVertex v;
        Vector3 p{xs[i], ys[i], 0};
        if (model) p = TransformPoint(*model, p);
        v.position[0] = p.x;
        v.position[1] = p.y;
        v.position[2] = p.z;
        v.uv[0] = us[i];
        v.uv[1] = vs[i];
        v.color[0] = q.color.r;
        v.color[1] = q.color.g;
        v.color[2] = q.color.b;
        v.color[3] = q.color.a;
        v.localHalf[0] = xs[i] - (q.x0 + hx);
        v.localHalf[1] = ys[i] - (q.y0 + hy);
        v.localHalf[2] = std::fabs(hx);
        v.localHalf[3] = std::fabs(hy);
        v.radiusMode[0] = radius;
        v.radiusMode[1] = mode;
        vertices.push_back(v);
    }
    batches.back().count += 6;
}

void GlRenderer::DrawWorldUi(const UiQuad& quad, const Matrix4& model) { AppendQuad(_worldUi, _worldBatches, quad, &model); }

void GlRenderer::DrawScreenUi(const UiQuad& quad) { AppendQuad(_screenUi, _screenBatches, quad, nullptr); }

void GlRenderer::UploadInstances() {
    // Opaque: grouped by mesh, then texture and lighting, so each group is one instanced call.
    std::sort(_opaque.begin(), _opaque.end(), [](const Item& a, const Item& b) {
        return a.key != b.key ? a.key < b.key : a.instance < b.instance;
    });
    // Transparent: far to near; equal depths keep submission order so nothing flickers.
    std::stable_sort(_transparent.begin(), _transparent.end(),
                     [](const Item& a, const Item& b) { return a.depth > b.depth; });
    _upload.clear();
    for (const Item& item : _opaque) _upload.push_back(_instances[item.instance]);
    for (const Item& item : _transparent) _upload.push_back(_instances[item.instance]);
    StreamUpload(GL_ARRAY_BUFFER, _instanceVbo, _instanceCapacity, _upload.data(), _upload.size() * sizeof(Instance));
}

void GlRenderer::DrawMeshItems(const std::vector<Item>& items, uint32_t firstSlot, bool opaque) {
    if (items.empty()) return;
    glUseProgram(_mesh.name);
    glUniform1i(_uOpaque, opaque ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    size_t i = 0;
    uint64_t boundKey = ~0ull;
    while (i < items.size()) {
        const uint64_t key = items[i].key;
        size_t end = i + 1;
        if (_batching) {
            while (end < items.size() && items[end].key == key) ++end;
        }
        if (key != boundKey) {
            const GpuMesh& mesh = _meshes[KeyMesh(key) - 1];
            glBindVertexArray(mesh.vao);
            const TextureId texture = KeyTexture(key);
            glUniform1i(_uUseTexture, texture != 0 ? 1 : 0);
            glUniform1i(_uUnlit, KeyUnlit(key) ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, TextureName(texture));
            boundKey = key;
        }
        const size_t base = (firstSlot + i) * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  Offset(base + column * 4 * sizeof(float)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), Offset(base + offsetof(Instance, color)));
        const GpuMesh& mesh = _meshes[KeyMesh(key) - 1];
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, Offset(0), static_cast<GLsizei>(end - i));
        ++_current.drawCalls;
        i = end;
    }
    glBindVertexArray(0);
}

void GlRenderer::DrawShadows() {
    if (_shadows.empty() || _target != 0) return;
    StreamUpload(GL_ARRAY_BUFFER, _shadowVbo, _shadowCapacity, _shadows.data(),
                 _shadows.size() * sizeof(ShadowInstance));
    glUseProgram(_shadow.name);
    glUniformMatrix4fv(_shadow.viewProj, 1, GL_FALSE, _viewProj.m);
    glBindVertexArray(_shadowVao);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_MIN);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    ++_current.drawCalls;

    // Resolve: colour = shadow * (1 - a) + colour * a, and the alpha back to opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_resolve.name);
    SetColor3(_uShadowColor, _lighting.shadowColor);
    glBindVertexArray(_emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_current.drawCalls;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderer::DrawUi(const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches,
                        const Matrix4& viewProj, bool depthTest) {
    if (vertices.empty()) return;
    StreamUpload(GL_ARRAY_BUFFER, _uiVbo, _uiCapacity, vertices.data(), vertices.size() * sizeof(UiVertex));
    glUseProgram(_ui.name);
    glUniformMatrix4fv(_ui.viewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(_uiVao);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& batch : batches) {
        glBindTexture(GL_TEXTURE_2D, TextureName(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++_current.drawCalls;
    }
    glBindVertexArray(0);
}

void GlRenderer::EndFrame() {
    if (!_inFrame) return;
    _inFrame = false;
    if (!_ok) return;
    _current.instances = static_cast<int>(_instances.size());

    UploadInstances();

    glUseProgram(_mesh.name);
    glUniformMatrix4fv(_mesh.viewProj, 1, GL_FALSE, _viewProj.m);
    glUniform3f(_uCameraPosition, _camera.position.x, _camera.position.y, _camera.position.z);
    const Vector3 sun = _lighting.sunDirection.Normalized();
    glUniform3f(_uSunDirection, sun.x, sun.y, sun.z);
    SetColor3(_uSunColor, _lighting.sunColor);
    SetColor3(_uSkyColor, _lighting.skyColor);
    SetColor3(_uGroundColor, _lighting.groundColor);
    SetColor3(_uRimColor, _lighting.rimColor);
    SetColor3(_uFogColor, _lighting.fogColor);
    glUniform2f(_uFogRange, _lighting.fogStart, _lighting.fogEnd);

    // The engine's triangles wind the other way once z is mirrored into GL's eye space.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    DrawMeshItems(_opaque, 0, true);

    DrawShadows();

    if (!_transparent.empty()) {
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawMeshItems(_transparent, static_cast<uint32_t>(_opaque.size()), false);
    }

    DrawUi(_worldUi, _worldBatches, _viewProj, true);

    Matrix4 ortho;
    ortho.m[0] = 2.0f / _width;
    ortho.m[5] = 2.0f / _height;
    ortho.m[10] = -1.0f;
    ortho.m[12] = -1.0f;
    ortho.m[13] = -1.0f;
    DrawUi(_screenUi, _screenBatches, ortho, false);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(0);

    if (_target == 0) {
        _hasFrame = true;
        if (_output == Output::Window) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, _mainFramebuffer);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        } else {
            // Nothing presents an offscreen frame, so nothing would make the driver finish it: a
            // software driver then keeps every frame's orphaned buffers queued and memory grows
            // without bound. Waiting for the frame before this one bounds the queue to one frame
            // while the CPU still prepares a frame as the last one is drawn.
            if (_frameFence) {
                glClientWaitSync(static_cast<GLsync>(_frameFence), GL_SYNC_FLUSH_COMMANDS_BIT, FRAME_FENCE_TIMEOUT_NS);
                glDeleteSync(static_cast<GLsync>(_frameFence));
            }
            _frameFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            glFlush();
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _stats = _current;
}

bool GlRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!_ok || !_hasFrame) return false;
    width = _mainWidth;
    height = _mainHeight;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _mainFramebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(rgba.begin() + y * row, rgba.begin() + (y + 1) * row, rgba.begin() + (height - 1 - y) * row);
    }
    return true;
}

}  // namespace engine
