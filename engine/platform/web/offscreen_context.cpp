// The browser has no context without a canvas: an offscreen run is refused with the reason, as a
// desktop without EGL's surfaceless platform refuses it.
#include "engine/platform/egl_context.h"

namespace engine {

EglContext::~EglContext() { Destroy(); }

bool EglContext::Create() {
    _error = "the browser has no offscreen rendering (the page draws into its canvas)";
    return false;
}

void EglContext::Destroy() {
    _context = nullptr;
    _display = nullptr;
}

}  // namespace engine
