#pragma once
// Feeds SDL's mouse stream into Input. With SDL_HINT_MOUSE_TOUCH_EVENTS set a phone's first finger
// arrives as the mouse too, so touch events are ignored here: one stream, never a doubled press.
#include <SDL2/SDL_events.h>
#include <SDL2/SDL_gamecontroller.h>

#include "engine/input/input.h"

namespace engine {

// Left button down/up and motion, converted to drawable pixels with the origin at the bottom left;
// a window size change updates the screen size; the arrows, WASD (by place on the keyboard, so
// other layouts steer alike) and Escape. Other events are ignored.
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
