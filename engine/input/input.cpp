#include "engine/input/input.h"

#include <algorithm>

namespace engine {

void Input::SetScreenSize(int width, int height) {
    // A minimised window reports zero; keep the viewport maths finite.
    _width = std::max(1, width);
    _height = std::max(1, height);
}

int Input::ScreenWidth() const { return _width; }
int Input::ScreenHeight() const { return _height; }

void Input::BeginFrame() {
    // The UI's claim ends with the frame that showed its release.
    if (_up && !_held) _pressTaken = false;
    _down = false;
    _up = false;
    _positionAtFrameStart = _position;
}

void Input::PointerDown(Vector2 pixels) {
    _position = pixels;
    if (_held) return;  // a second down without an up: the platform lost the release; keep the press
    _held = true;
    _down = true;
    if (_overlayFilter && _overlayFilter(pixels)) {
        _pressTaken = true;
        return;
    }
    _pressTaken = _pressFilter ? _pressFilter(pixels) : false;
}

void Input::PointerMove(Vector2 pixels) { _position = pixels; }

void Input::PointerUp() {
    if (!_held) return;
    _held = false;
    _up = true;
}

void Input::SetPressFilter(std::function<bool(Vector2 pixels)> filter) { _pressFilter = std::move(filter); }
void Input::SetOverlayFilter(std::function<bool(Vector2 pixels)> filter) { _overlayFilter = std::move(filter); }

bool Input::GetMouseButtonDown(int button) const { return button == 0 && _down && GameSeesPress(); }
bool Input::GetMouseButton(int button) const { return button == 0 && _held && GameSeesPress(); }
bool Input::GetMouseButtonUp(int button) const { return button == 0 && _up && GameSeesPress(); }

Vector2 Input::MousePosition() const { return _position; }

Vector2 Input::MouseViewportPosition() const {
    return {_position.x / static_cast<float>(_width), _position.y / static_cast<float>(_height)};
}

int Input::TouchCount() const { return (_held || _up) && GameSeesPress() ? 1 : 0; }

Touch Input::GetTouch(int index) const {
    Touch touch;
    touch.fingerId = 0;
    touch.position = _position;
    if (index != 0 || TouchCount() == 0) {
        touch.phase = TouchPhase::Canceled;
        return touch;
    }
    // A tap that began and ended between two frames reads as ended: it never becomes a drag.
    if (_up) touch.phase = TouchPhase::Ended;
    else if (_down) touch.phase = TouchPhase::Began;
    else if (_position == _positionAtFrameStart) touch.phase = TouchPhase::Stationary;
    else touch.phase = TouchPhase::Moved;
    return touch;
}

bool Input::MultiTouchEnabled() const { return _multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) { _multiTouch = enabled; }

bool Input::RawDown() const { return _down; }
bool Input::RawHeld() const { return _held; }
bool Input::RawUp() const { return _up; }
bool Input::PressTakenByUi() const { return _pressTaken; }

}  // namespace engine
