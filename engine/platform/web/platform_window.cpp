#include <SDL.h>

#include "engine/platform/platform_window.h"

namespace engine::platform {

bool DisplayNamed() { return true; }  // the page's canvas

void RequestWindowContext() {
    // SDL's Emscripten video makes a WebGL 2 context for an ES 3.0 request.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
}

bool WindowDrawsDirect() { return false; }

const char* WindowContextName() { return "OpenGL ES 3.0 (WebGL 2)"; }

bool HostPacesFrames() { return false; }

void IdleWait(double) {}

}  // namespace engine::platform
