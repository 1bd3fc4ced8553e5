#pragma once
// Feeds SDL's mouse stream into Input. With SDL_HINT_MOUSE_TOUCH_EVENTS set a phone's first finger
// arrives as the mouse too, so touch events are ignored here: one stream, never a doubled press.
#include <SDL2/SDL_events.h>

#include "engine/input/input.h"

namespace engine {

// Left button down/up and motion, converted to drawable pixels with the origin at the bottom left;
// a window size change updates the screen size. Other events are ignored.
void ApplySdlEvent(const SDL_Event& event, Input& input);

}  // namespace engine
