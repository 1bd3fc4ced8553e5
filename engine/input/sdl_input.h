#pragma once
// Turns the window's SDL events into the engine's pointer. SDL_HINT_MOUSE_TOUCH_EVENTS=1 makes
// touches arrive as the mouse, so one stream is handled. SDL's y runs down; the engine's runs up.
#include <SDL.h>

#include "engine/input/input.h"

namespace engine {

void ApplySdlEvent(const SDL_Event& event, Input& input);

}  // namespace engine
