// The pointer as one stream (button 0 is the first touch). The window host and scripted runs feed it.
#include "engine/input/input.h"

namespace engine {

struct Input::State {
    int width = 540;
    int height = 960;
    Vector2 position{};
    bool held = false;
    bool down = false;   // went down this frame
    bool up = false;     // went up this frame
    bool moved = false;  // moved this frame
    bool takenByUi = false;
    bool multiTouch = false;
    std::function<bool(Vector2)> filter;
};

Input::Input() : _state(std::make_unique<State>()) {}
Input::~Input() = default;

void Input::SetScreenSize(int width, int height) {
    _state->width = width > 0 ? width : 1;
    _state->height = height > 0 ? height : 1;
}
int Input::ScreenWidth() const { return _state->width; }
int Input::ScreenHeight() const { return _state->height; }

void Input::BeginFrame() {
    // A press that ended last frame releases the UI's claim now, so the next press starts fresh.
    if (_state->up) _state->takenByUi = false;
    _state->down = false;
    _state->up = false;
    _state->moved = false;
}

void Input::PointerDown(Vector2 pixels) {
    State& s = *_state;
    if (s.held) return;  // one stream: a second press without a release is ignored
    s.position = pixels;
    s.held = true;
    s.down = true;
    s.takenByUi = s.filter ? s.filter(pixels) : false;
}

void Input::PointerMove(Vector2 pixels) {
    if (!(pixels == _state->position)) _state->moved = true;
    _state->position = pixels;
}

void Input::PointerUp() {
    if (!_state->held) return;
    _state->held = false;
    _state->up = true;
}

void Input::SetPressFilter(std::function<bool(Vector2 pixels)> filter) { _state->filter = std::move(filter); }

bool Input::GetMouseButtonDown(int button) const { return button == 0 && _state->down && !_state->takenByUi; }
bool Input::GetMouseButton(int button) const { return button == 0 && _state->held && !_state->takenByUi; }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && _state->up && !_state->takenByUi; }
Vector2 Input::MousePosition() const { return _state->position; }
Vector2 Input::MouseViewportPosition() const {
    return {_state->position.x / static_cast<float>(_state->width), _state->position.y / static_cast<float>(_state->height)};
}

int Input::TouchCount() const {
    const State& s = *_state;
    return (s.held || s.up) && !s.takenByUi ? 1 : 0;
}

Touch Input::GetTouch(int) const {
    const State& s = *_state;
    Touch t;
    t.position = s.position;
    t.phase = s.down ? TouchPhase::Began : s.up ? TouchPhase::Ended : s.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    return t;
}

bool Input::MultiTouchEnabled() const { return _state->multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { _state->multiTouch = enabled; }

bool Input::RawDown() const { return _state->down; }
bool Input::RawHeld() const { return _state->held; }
bool Input::RawUp() const { return _state->up; }
bool Input::PressTakenByUi() const { return _state->takenByUi; }

}  // namespace engine
