#pragma once
// The primary pointer and touches. The host (window or an injected script or test) feeds events;
// components read them. Positions are pixels with the origin at the bottom left of the screen.
// A press that the UI takes (see SetPressFilter) is invisible to game code for its whole length,
// so a press on a button never starts a joystick drag.
#include <functional>
#include <memory>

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
    Input();
    ~Input() override;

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

    // --- game side (button 0 only: on a touch screen it is the first touch) ---
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 MousePosition() const;          // pixels
    Vector2 MouseViewportPosition() const;  // 0..1 on each axis
    int TouchCount() const;
    Touch GetTouch(int index) const;
    bool MultiTouchEnabled() const;
    void SetMultiTouchEnabled(bool enabled);

    // --- UI side: the raw pointer, including presses the UI took ---
    bool RawDown() const;
    bool RawHeld() const;
    bool RawUp() const;
    bool PressTakenByUi() const;

private:
    struct State;
    // Defined in input.cpp.
    std::unique_ptr<State> _state;
};

}  // namespace engine
