#pragma once
// The primary pointer and touches. The host (window or an injected script or test) feeds events;
// components read them. Positions are pixels with the origin at the bottom left of the screen.
// A press that the UI takes (see SetPressFilter) is invisible to game code for its whole length,
// so a press on a button never starts a joystick drag.
#include <functional>

#include "engine/math/vector.h"
#include "engine/scene/scene.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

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
    bool GameSeesPress() const { return !_pressTaken; }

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
};

}  // namespace engine
