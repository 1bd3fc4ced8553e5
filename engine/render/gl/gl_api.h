#pragma once
// The GL the backend is written against, and the one place that tells the two apart: OpenGL 3.3
// core on the desktop (Mesa's libGL exports every core entry point and dispatches to whichever
// context is current, SDL's or EGL's, so the prototypes are called directly without a loader) and
// OpenGL ES 3.0 in the browser (WebGL 2; the web build defines CRUSTLINE_GLES). The backend uses
// only what both have.
#if CRUSTLINE_GLES
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace engine::gl {

// The first lines of every shader; the sources in gl_shaders.h are written in the language both
// versions share. ES has no default float precision in fragment shaders: highp everywhere keeps
// the pictures the same as the desktop's.
inline constexpr const char* GLSL_PROLOGUE =
#if CRUSTLINE_GLES
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
    "#version 330 core\n";
#endif

}  // namespace engine::gl
