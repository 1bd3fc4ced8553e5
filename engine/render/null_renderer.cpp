/*
 * Counts one frame at a time and publishes the totals only when it ends.
 */
#include "engine/render/null_renderer.h"

namespace engine {

void NullRenderer::BeginFrame(int width, int height, Color) {
    _width = width;
    _height = height;
    _current = {};
}

void NullRenderer::EndFrame() {
    _last = _current;
    ++_framesEnded;
}

}  // namespace engine
