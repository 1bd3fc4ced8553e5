/*
 * Collects one frame's discs on the CPU, then streams them as instances of a single shared quad
 * and draws that same set twice. The first draw writes only destination alpha and the second turns
 * that alpha into colour. Init has to succeed before Draw, and the frame's alpha must be opaque on
 * entry, since MIN can only lower it. Draw keeps the list, so Clear has to run between frames. It
 * returns with blending on and with culling and depth writes off.
 */
#include "engine/render/gl/shadow_pass.h"

#include "engine/render/gl/gl_api.h"
#include "engine/render/gl/gl_shaders.h"
#include "engine/render/gl/gl_util.h"

namespace engine::gl {

ShadowPass::~ShadowPass() {
    const GLuint buffers[] = {_quadVbo, _instanceVbo};
    // GL ignores the name 0, so buffers that Init never reached need no check.
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &_vao);
    if (_program) glDeleteProgram(_program);
    if (_resolve) glDeleteProgram(_resolve);
}

bool ShadowPass::Init() {
    _program = LinkProgram(SHADOW_VERTEX, SHADOW_FRAGMENT);
    // The resolve covers the discs' own squares only: outside them nothing was gathered, and where
    // squares overlap the first resolve has set the alpha back to opaque, so the next one there
    // leaves the colour as it is.
    _resolve = LinkProgram(SHADOW_VERTEX, SHADOW_RESOLVE_FRAGMENT);
    if (!_program || !_resolve) return false;
    _uViewProj = glGetUniformLocation(_program, "uViewProj");
    _uResolveViewProj = glGetUniformLocation(_resolve, "uViewProj");
    _uShadowColor = glGetUniformLocation(_resolve, "uShadowColor");

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    glGenBuffers(1, &_quadVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _quadVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glGenBuffers(1, &_instanceVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(0));
    // A divisor of 1 advances this once per disc, while the corners in attribute 0 advance per
    // vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(ShadowInstance), Offset(offsetof(ShadowInstance, strength)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    _shadows.reserve(1024);
    return true;
}

void ShadowPass::Add(Vector3 centre, float radius, float strength) {
    if (radius <= 0 || strength <= 0) return;
    _shadows.push_back({{centre.x, centre.y, centre.z, radius}, mathf::Clamp01(strength)});
}

int ShadowPass::Draw(const Matrix4& viewProj, Color shadowColor) {
    if (_shadows.empty()) return 0;
    StreamUpload(GL_ARRAY_BUFFER, _instanceVbo, _capacity, _shadows.data(), _shadows.size() * sizeof(ShadowInstance));
    glUseProgram(_program);
    glUniformMatrix4fv(_uViewProj, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(_vao);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // Pulls the quads towards the viewer in depth, so a disc lying on a surface is not lost to
    // z-fighting with it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -2.0f);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_MIN);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);

    // Resolve: colour = shadow * (1 - a) + colour * a, and the alpha back to opaque.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBlendEquation(GL_FUNC_ADD);
    // With 0.7 gathered, a pixel becomes 0.3 shadow colour plus 0.7 scene colour.
    glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
    // The resolve has no polygon offset, so a depth test could reject pixels already gathered.
    // Pixels the gather left at alpha 1 keep their colour anyway.
    glDisable(GL_DEPTH_TEST);
    glUseProgram(_resolve);
    glUniformMatrix4fv(_uResolveViewProj, 1, GL_FALSE, viewProj.m);
    SetColor3(_uShadowColor, shadowColor);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(_shadows.size()));
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
    return 2;
}

}  // namespace engine::gl
