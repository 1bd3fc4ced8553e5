/*
 * Gives the desktop's answers about display, GL context and frame waiting, from environment
 * variables, SDL attributes and the standard library.
 */
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/platform/platform_window.h"

namespace engine::platform {

bool DisplayNamed() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable set but empty counts as absent.
    return (x && *x) || (wayland && *wayland);
}

// SDL reads these attributes when it creates the window and context, so call this first.
void RequestWindowContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
}

bool WindowDrawsDirect() { return true; }

const char* WindowContextName() { return "OpenGL 3.3 core"; }

bool HostPacesFrames() { return true; }

void IdleWait(double seconds) {
    if (seconds > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}  // namespace engine::platform
