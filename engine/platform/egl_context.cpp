/*
 * Brings up a surfaceless OpenGL context in stages: extension check, display, API binding,
 * context, make current. A failed stage records its reason and returns false; the handles are
 * stored only after the last one, so Valid() stays false and Create can be tried again.
 */
#include "engine/platform/egl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>

namespace engine {

EglContext::~EglContext() { Destroy(); }

bool EglContext::Create() {
    if (_context) return true;
    // With no display given, this queries the client extensions; EGL returns null where it does
    // not support that, hence the null test.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!extensions || !std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        _error = "EGL has no surfaceless platform (EGL_MESA_platform_surfaceless)";
        return false;
    }
    // An extension function has to be looked up at run time, and the lookup can give null.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        _error = "eglGetPlatformDisplayEXT is missing";
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        _error = fmt::format("EGL display did not initialise (error 0x{:x})", eglGetError());
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API)) {
        _error = "EGL cannot bind the OpenGL API";
        eglTerminate(display);
        return false;
    }
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is chosen, since there is no surface whose format the context would have to match.
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) {
        _error = fmt::format("no OpenGL 3.3 core context (EGL error 0x{:x})", eglGetError());
        eglTerminate(display);
        return false;
    }
    if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
        _error = fmt::format("EGL context cannot be made current (error 0x{:x})", eglGetError());
        eglDestroyContext(display, context);
        eglTerminate(display);
        return false;
    }
    _display = display;
    _context = context;
    return true;
}

void EglContext::Destroy() {
    if (!_context) return;
    // Unbind first: EGL defers destroying a context while it is still current on a thread.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
    // The display is shared per process; terminating it would pull it from under another context.
    _context = nullptr;
    _display = nullptr;
}

}  // namespace engine
