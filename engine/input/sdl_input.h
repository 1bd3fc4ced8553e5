#pragma once
// Feeds SDL's mouse stream into Input. With SDL_HINT_MOUSE_TOUCH_EVENTS set a phone's first finger
// arrives as the mouse too, so touch events are ignored here: one stream, never a doubled press.
#include <SDL2/SDL_events.h>

#include "engine/input/input.h"
#include "engine/render/letterbox.h"

namespace engine {

// Left button down/up and motion, converted through `layout` from window points to pixels of the
// game area with the origin at its bottom left. A press that begins on a bar beside the area is not
// a press at all (the bars show nothing to touch); motion and the release of a press are clamped to
// the area's edge, so a drag that slides onto a bar keeps steering and always ends. Other events
// are ignored.
void ApplySdlEvent(const SDL_Event& event, Input& input, const Letterbox& layout);
// The same with the whole of Input's screen as the area, one pixel per point.
void ApplySdlEvent(const SDL_Event& event, Input& input);

}  // namespace engine
