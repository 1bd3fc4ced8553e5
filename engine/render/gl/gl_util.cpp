/*
 * Builds shader programs and refills streamed buffers for the passes. Failures are logged here and
 * come back as 0, so callers need only test the result.
 */
#include "engine/render/gl/gl_util.h"

#include <algorithm>

#include "engine/platform/log.h"
#include "engine/render/gl/gl_api.h"

namespace engine::gl {
namespace {

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    // The prologue goes first because GLSL wants its version line ahead of other code. The null
    // lengths below mean both strings must be zero-terminated.
    const char* const parts[] = {GLSL_PROLOGUE, source};
    glShaderSource(shader, 2, parts, nullptr);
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

}  // namespace

uint32_t LinkProgram(const char* vertex, const char* fragment) {
    const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex);
    const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
    // Both stages are compiled before this test, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion; it goes away with the program.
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

void StreamUpload(uint32_t target, uint32_t buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // The caller keeps capacity beside its buffer. From 1000, a need of 1200 grows it to 2000, and
    // a need of 5000 to exactly 5000.
    if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
    // Orphaning the old storage lets the driver keep drawing from it while this frame's is filled.
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Sets the uniform on the program in use, so glUseProgram must come first; alpha is dropped.
void SetColor3(int location, Color c) { glUniform3f(location, c.r, c.g, c.b); }

}  // namespace engine::gl
