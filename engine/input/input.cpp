/*
 * Gathers pointer, keyboard and pad events into per-frame state that the game polls. The host
 * calls BeginFrame first and then feeds the events, so an edge lasts from its event to the next
 * BeginFrame. Each press is offered to the overlay and then to the UI, and one they take is hidden
 * from the mouse and touch queries but not from the Raw ones. Steering events also record the
 * active device, which decides whose push DeviceSteering returns.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <iterator>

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
    // Cleared only after the claim test above has read _up. If a new press has already begun, that
    // test keeps the claim, which by then belongs to the new press.
    _down = false;
    _up = false;
    // GetTouch compares against this to tell Moved from Stationary.
    _positionAtFrameStart = _position;
    std::fill(std::begin(_keyDown), std::end(_keyDown), false);
    _gamepad.BeginFrame();
}

void Input::PointerDown(Vector2 pixels) {
    _position = pixels;
    if (_held) return;  // a second down without an up: the platform lost the release; keep the press
    _held = true;
    _down = true;
    _device = InputDevice::Pointer;
    // The filters are asked once, when the press begins; the answer holds for the whole press,
    // even if the pointer slides off the element.
    if (_overlayFilter && _overlayFilter(pixels)) {
        _pressTaken = true;
        return;
    }
    _pressTaken = _pressFilter ? _pressFilter(pixels) : false;
}

void Input::PointerMove(Vector2 pixels) {
    // A finger that moves on the screen takes steering back; a mouse merely passing over does not.
    if (_held && !(pixels == _position)) _device = InputDevice::Pointer;
    _position = pixels;
}

void Input::PointerUp() {
    // An up without a down makes no release edge. The claim is left standing here so that the
    // release of a taken press is hidden as well.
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

// The frame of the release still counts as a touch; otherwise the game could never read the Ended
// phase.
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

const char* NameOf(InputDevice device) {
    switch (device) {
    case InputDevice::Pointer: return "pointer";
    case InputDevice::Keyboard: return "keyboard";
    case InputDevice::Gamepad: return "gamepad";
    }
    // Reached only by a value outside the enumerators.
    return "pointer";
}

namespace {

struct KeyName {
    std::string_view name;
    Key key;
};
// Read in both directions, by KeyNamed and by NameOf, so a new Key needs a row here to have a
// name.
constexpr KeyName KEY_NAMES[] = {{"left", Key::Left}, {"right", Key::Right}, {"up", Key::Up},
                                 {"down", Key::Down}, {"a", Key::A},         {"d", Key::D},
                                 {"w", Key::W},       {"s", Key::S},         {"escape", Key::Escape},
                                 {"enter", Key::Enter}, {"space", Key::Space}};
struct PadButtonName {
    std::string_view name;
    GamepadButton button;
};
constexpr PadButtonName PAD_BUTTON_NAMES[] = {{"start", GamepadButton::Start}, {"south", GamepadButton::South}};

int IndexOf(Key key) { return static_cast<int>(key); }
bool Valid(Key key) { return IndexOf(key) >= 0 && IndexOf(key) < static_cast<int>(Key::COUNT); }
// Lists the exceptions: a key added to the enum counts as steering unless it is named here.
bool Steers(Key key) { return key != Key::Escape && key != Key::Enter && key != Key::Space; }

}  // namespace

std::optional<Key> KeyNamed(std::string_view name) {
    for (const KeyName& k : KEY_NAMES) {
        if (k.name == name) return k.key;
    }
    return std::nullopt;
}

std::string_view NameOf(Key key) {
    for (const KeyName& k : KEY_NAMES) {
        if (k.key == key) return k.name;
    }
    return {};
}

std::optional<GamepadButton> GamepadButtonNamed(std::string_view name) {
    for (const PadButtonName& b : PAD_BUTTON_NAMES) {
        if (b.name == name) return b.button;
    }
    return std::nullopt;
}

void Input::KeyDown(Key key) {
    assert(Valid(key) && "a key outside its table");
    if (!Valid(key)) return;
    const int i = IndexOf(key);
    // The platform repeats the down of a held key; only the first one makes an edge.
    if (!_keyHeld[i]) _keyDown[i] = true;
    _keyHeld[i] = true;
    // Enter, Space and Escape leave the device as it is, so confirming a panel does not take
    // steering from the pad or pointer.
    if (Steers(key)) _device = InputDevice::Keyboard;
}

void Input::KeyUp(Key key) {
    assert(Valid(key) && "a key outside its table");
    if (!Valid(key)) return;
    _keyHeld[IndexOf(key)] = false;
}

// Press edges already made stay until BeginFrame, and the pointer and the active device are not
// touched.
void Input::ReleaseDevices() {
    std::fill(std::begin(_keyHeld), std::end(_keyHeld), false);
    for (int b = 0; b < static_cast<int>(GamepadButton::COUNT); ++b) _gamepad.ButtonUp(static_cast<GamepadButton>(b));
    _gamepad.SetStick({});
}

void Input::SetGamepadConnected(bool connected) {
    _gamepad.SetConnected(connected);
    // Only a pad that was steering hands over; an active keyboard keeps its place.
    if (!connected && _device == InputDevice::Gamepad) _device = InputDevice::Pointer;
}

void Input::SetGamepadStick(Vector2 raw) {
    _gamepad.SetStick(raw);
    // Tested after the dead zone, so a worn stick resting at (0.1, 0) does not take steering, nor
    // does a pad that is not connected.
    if (_gamepad.Stick().Magnitude() > 0.0f) _device = InputDevice::Gamepad;
}

void Input::GamepadButtonDown(GamepadButton button) {
    // Gamepad::ButtonDown does not look at the connection itself, so a late event from an
    // unplugged pad is stopped here.
    if (!_gamepad.Connected()) return;
    _gamepad.ButtonDown(button);
    _device = InputDevice::Gamepad;
}

void Input::GamepadButtonUp(GamepadButton button) { _gamepad.ButtonUp(button); }

bool Input::GetKey(Key key) const { return Valid(key) && _keyHeld[IndexOf(key)]; }
bool Input::GetKeyDown(Key key) const { return Valid(key) && _keyDown[IndexOf(key)]; }

// The two keys of one direction count once, and opposite directions cancel: Left with D gives 0.
// Right with Up gives (1, 1), normalised to about (0.71, 0.71).
Vector2 Input::KeySteering() const {
    const auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
    const float x = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
    const float y = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
    const Vector2 push{x, y};
    // A diagonal is as fast as a straight walk, as a full drag at 45 degrees is.
    return push.Magnitude() > 0.0f ? push.Normalized() : Vector2{};
}

Vector2 Input::DeviceSteering() const {
    switch (_device) {
    case InputDevice::Keyboard: return KeySteering();
    case InputDevice::Gamepad: return _gamepad.Stick();
    case InputDevice::Pointer: break;
    }
    return {};
}

// Goes by press edges whichever device steers, so the pad's start button pauses a game played with
// the keyboard.
bool Input::PausePressed() const {
    return GetKeyDown(Key::Escape) || _gamepad.GetButtonDown(GamepadButton::Start);
}

bool Input::ConfirmPressed() const {
    return GetKeyDown(Key::Enter) || GetKeyDown(Key::Space) || _gamepad.GetButtonDown(GamepadButton::South);
}

// The Raw queries skip the claim test, because the UI has to follow the very presses it took.
bool Input::RawDown() const { return _down; }
bool Input::RawHeld() const { return _held; }
bool Input::RawUp() const { return _up; }
bool Input::PressTakenByUi() const { return _pressTaken; }

}  // namespace engine
