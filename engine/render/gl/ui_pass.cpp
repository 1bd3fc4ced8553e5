/*
 * Turns quads into a flat vertex stream and replays it in submission order. UiList::Append expands
 * each quad on the CPU into six self-contained vertices and extends or opens a batch, so no
 * uniform changes between quads. UiPass::Draw then uploads the list whole and walks its batches,
 * changing only the texture. It reads the list without clearing it, and leaves blending on and
 * depth writes off for whatever draws next.
 */
#include "engine/render/gl/ui_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/render_math.h"

namespace engine::gl {

void UiList::Append(const UiQuad& q, const Matrix4* model) {
    const float hx = (q.x1 - q.x0) * 0.5f, hy = (q.y1 - q.y0) * 0.5f;
    // Limits the radius to half the shorter side: a 100 x 20 quad asking for 30 gets 10. The
    // absolute values allow for corners given in reverse order.
    const float radius = std::min({q.cornerRadius, std::fabs(hx), std::fabs(hy)});
    const float mode = q.texture == 0 ? 0.0f : (q.alphaTexture ? 2.0f : 1.0f);
    const float xs[4] = {q.x0, q.x1, q.x1, q.x0};
    const float ys[4] = {q.y0, q.y0, q.y1, q.y1};
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    // Only the last batch is compared, because joining an earlier one would change the drawing
    // order: textures A, B, A make three batches.
    if (_batches.empty() || _batches.back().texture != q.texture) {
        _batches.push_back({q.texture, static_cast<uint32_t>(_vertices.size()), 0});
    }
    for (int i : order) {
        Vertex v;
        Vector3 p{xs[i], ys[i], 0};
        // Only the position is transformed. localHalf stays in the quad's own units, the same
        // units as the radius.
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
        // Offset from the quad's centre: a quad 100 wide gets -50 and +50 at its sides, beside a
        // half width of 50.
        v.localHalf[0] = xs[i] - (q.x0 + hx);
        v.localHalf[1] = ys[i] - (q.y0 + hy);
        v.localHalf[2] = std::fabs(hx);
        v.localHalf[3] = std::fabs(hy);
        v.radiusMode[0] = radius;
        v.radiusMode[1] = mode;
        _vertices.push_back(v);
    }
    _batches.back().count += 6;
}

UiPass::~UiPass() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
}

bool UiPass::Init() {
    _program = LinkProgram(UI_VERTEX, UI_FRAGMENT);
    if (!_program) return false;
    _uViewProj = glGetUniformLocation(_program, "uViewProj");
    glUseProgram(_program);
    // The sampler reads texture unit 0, the unit Draw makes active before binding.
    glUniform1i(glGetUniformLocation(_program, "uTexture"), 0);
    glUseProgram(0);

    using Vertex = UiList::Vertex;
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, localHalf)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, radiusMode)));
    glBindVertexArray(0);
    return true;
}

int UiPass::Draw(const UiList& list, const Matrix4& viewProj, bool depthTest, const TextureTable& textures) {
    if (list._vertices.empty()) return 0;
    StreamUpload(GL_ARRAY_BUFFER, _vbo, _capacity, list._vertices.data(),
                 list._vertices.size() * sizeof(UiList::Vertex));
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(_vao);
    glDisable(GL_CULL_FACE);
    // Without depth writes, quads at equal depth cannot reject each other and submission order
    // decides what is on top.
    glDepthMask(GL_FALSE);
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha uses a source factor of ONE so that an opaque target stays opaque: 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (const UiList::Batch& batch : list._batches) {
        glBindTexture(GL_TEXTURE_2D, textures.Name(batch.texture));
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
        ++calls;
    }
    glBindVertexArray(0);
    return calls;
}

}  // namespace engine::gl
