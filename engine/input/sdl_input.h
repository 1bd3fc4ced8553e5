#pragma once
// Feeds SDL's mouse stream into Input. With SDL_HINT_MOUSE_TOUCH_EVENTS set a phone's first finger
// arrives as the mouse too, so touch events are ignored here: one stream, never a doubled press.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "engine/input/input.h"
#include "engine/render/letterbox.h"

namespace engine {

// Left button down/up and motion, the arrows, WASD (by place on the keyboard, so other layouts
// steer alike) and Escape; pointer positions are converted through `layout` from window points to pixels of the
// game area with the origin at its bottom left. A press that begins on a bar beside the area is not
// a press at all (the bars show nothing to touch); motion and the release of a press are clamped to
// the area's edge, so a drag that slides onto a bar keeps steering and always ends. Other events
// are ignored.
void ApplySdlEvent(const SDL_Event& event, Input& input, const Letterbox& layout);
// The same with the whole of Input's screen as the area, one pixel per point.
void ApplySdlEvent(const SDL_Event& event, Input& input);

// The first game controller SDL reports, followed through hot plugging: a pad plugged in while
// none is open is opened; when the open one goes, the next connected one is taken. Needs SDL's
// game controller subsystem started. Its left stick, start and south buttons go to Input; the
// pad's rumble requests are played on it.
class SdlGamepads {
public:
    SdlGamepads() = default;
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // True when the event was a controller's (taken here, whether or not it was the open pad's).
    bool Apply(const SDL_Event& event, Input& input);
    // Plays the request waiting in Input's pad, if any.
    void PlayRumble(Input& input);
    // Closes the open pad; `input` (when given) is told it is gone.
    void Close(Input* input);

private:
    bool OpenDevice(int deviceIndex, Input& input);
    void OpenFirstConnected(Input& input);

    SDL_GameController* _controller = nullptr;
    SDL_JoystickID _id = -1;
    float _x = 0.0f;
    float _y = 0.0f;
};

}  // namespace engine
