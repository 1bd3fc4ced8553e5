#pragma once
// The primary pointer and touches. The host (window or an injected script or test) feeds events;
// components read them. Positions are pixels with the origin at the bottom left of the screen.
// A press that the UI takes (see SetPressFilter) is invisible to game code for its whole length,
// so a press on a button never starts a joystick drag.
#include <functional>
#include <optional>
#include <string_view>

#include "engine/input/gamepad.h"
#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The keys the game answers: arrows and WASD steer, Escape pauses, Enter and Space confirm.
enum class Key { Left, Right, Up, Down, A, D, W, S, Escape, Enter, Space, COUNT };

// What steered last: the on-screen joystick shows only while the pointer does.
enum class InputDevice { Pointer, Keyboard, Gamepad };
const char* NameOf(InputDevice device);
// Lower-case names for tools: "left", "right", "up", "down", "a", "d", "w", "s", "escape", "enter", "space"; and the
// pad's "start" and "south". Nullopt for any other name.
std::optional<Key> KeyNamed(std::string_view name);
// The name KeyNamed reads for `key`; "" for Key::COUNT.
std::string_view NameOf(Key key);
std::optional<GamepadButton> GamepadButtonNamed(std::string_view name);

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public SceneSystem {
public:
    // The headless screen: a phone-shaped portrait window.
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    // --- host side ---
    void SetScreenSize(int width, int height);
    int ScreenWidth() const;
    int ScreenHeight() const;
    // Called by the host before each scene frame: forgets the last frame's down/up edges, then the
    // host applies this frame's events.
    void BeginFrame();
    void PointerDown(Vector2 pixels);
    void PointerMove(Vector2 pixels);
    void PointerUp();
    // The UI's hit test: returns true when a press at `pixels` lands on an interactable element.
    void SetPressFilter(std::function<bool(Vector2 pixels)> filter);
    // An overlay above the UI (a development window): asked first; a press it takes is the UI's
    // for the game and never reaches the press filter.
    void SetOverlayFilter(std::function<bool(Vector2 pixels)> filter);

    // Keys: a repeated down of a held key is no new press. ReleaseDevices lets go of every key and
    // the pad's buttons, for a window that lost focus: their releases go to another program.
    void KeyDown(Key key);
    void KeyUp(Key key);
    void ReleaseDevices();
    // The pad's stick and buttons; a push past the dead zone or a button makes the pad the device
    // that steers. A disconnect hands steering back to the pointer.
    void SetGamepadConnected(bool connected);
    void SetGamepadStick(Vector2 raw);
    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    Gamepad& GetGamepad() { return _gamepad; }
    const Gamepad& GetGamepad() const { return _gamepad; }

    // --- game side: keys, the pad and which of them steers ---
    bool GetKey(Key key) const;
    bool GetKeyDown(Key key) const;
    InputDevice ActiveDevice() const { return _device; }
    // The keys' or the stick's push while one of them is the active device: x right, y up, length
    // 0..1 (1 is a full push; two arrow keys make a full diagonal). Zero while the pointer steers.
    Vector2 DeviceSteering() const;
    // Escape or the pad's start button went down this frame.
    bool PausePressed() const;
    // Enter, Space or the pad's south button went down this frame: the panel's one button.
    bool ConfirmPressed() const;

    // --- game side (button 0 only: on a touch screen it is the first touch) ---
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const;          // pixels
    Vector2 MouseViewportPosition() const;  // 0..1 on each axis
    int TouchCount() const;
    // @warning an index outside [0, TouchCount()) yields a Canceled touch rather than failing.
    Touch GetTouch(int index) const;
    // Only one pointer stream reaches the engine (a phone's first finger), so this flag is kept for
    // the game to read but never yields a second touch.
    bool MultiTouchEnabled() const;
    void SetMultiTouchEnabled(bool enabled);

    // --- UI side: the raw pointer, including presses the UI took ---
    bool RawDown() const;
    bool RawHeld() const;
    bool RawUp() const;
    bool PressTakenByUi() const;

private:
    static constexpr int KEYS = static_cast<int>(Key::COUNT);
    bool GameSeesPress() const { return !_pressTaken; }
    Vector2 KeySteering() const;

    std::function<bool(Vector2)> _pressFilter;
    std::function<bool(Vector2)> _overlayFilter;
    Vector2 _position{};
    Vector2 _positionAtFrameStart{};
    int _width = DEFAULT_WIDTH;
    int _height = DEFAULT_HEIGHT;
    bool _held = false;
    // Edges of this frame. Both can be set at once: a tap that went down and up between two frames
    // is still a press and a release.
    bool _down = false;
    bool _up = false;
    bool _pressTaken = false;  // the current (or just released) press belongs to the UI
    bool _multiTouch = false;
    bool _keyHeld[KEYS] = {};
    bool _keyDown[KEYS] = {};
    Gamepad _gamepad;
    InputDevice _device = InputDevice::Pointer;
};

}  // namespace engine
