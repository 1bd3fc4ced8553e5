#pragma once
// The first connected game controller as the game sees it: connected or not, the left stick with
// its dead zone applied, the buttons the game uses, and rumble requests for the host to play. The
// host (SDL, a test, --control) feeds it; game code reads it through Input::GetGamepad.
#include <optional>

#include "engine/math/vector.h"

namespace engine {

enum class GamepadButton { Start, South, COUNT };

struct RumbleRequest {
    float strength = 0.0f;  // 0..1, both motors
    float seconds = 0.0f;
};

class Gamepad {
public:
    // A resting stick reads up to about a fifth of its travel on worn pads; below this it is still.
    static constexpr float DEAD_ZONE = 0.2f;

    // --- host side ---
    // A disconnect releases the stick and the buttons: their releases will never arrive.
    void SetConnected(bool connected);
    // Raw axes, -1..1 each, x right and y up.
    void SetStick(Vector2 raw);
    void ButtonDown(GamepadButton button);
    void ButtonUp(GamepadButton button);
    void BeginFrame();
    // The request waiting to be played, once; nothing when none came since the last take.
    std::optional<RumbleRequest> TakeRumble();

    // --- game side ---
    bool Connected() const { return _connected; }
    // The stick past its dead zone, rescaled so that the edge of the dead zone reads 0 and a full
    // push reads length 1; zero inside the dead zone or without a pad.
    Vector2 Stick() const;
    Vector2 RawStick() const { return _raw; }
    bool GetButton(GamepadButton button) const;
    bool GetButtonDown(GamepadButton button) const;

    void SetRumbleEnabled(bool enabled) { _rumbleEnabled = enabled; }
    bool RumbleEnabled() const { return _rumbleEnabled; }
    // Asks for a short rumble; ignored while rumble is switched off or no pad is connected. A
    // request made before the last one was played replaces it with the stronger and longer of the two.
    void Rumble(float strength, float seconds);
    // Rumbles asked for and accepted since start, for tools and tests.
    int RumbleCount() const { return _rumbleCount; }

private:
    static constexpr int BUTTONS = static_cast<int>(GamepadButton::COUNT);

    Vector2 _raw{};
    std::optional<RumbleRequest> _pendingRumble;
    bool _held[BUTTONS] = {};
    bool _down[BUTTONS] = {};
    bool _connected = false;
    bool _rumbleEnabled = true;
    int _rumbleCount = 0;
};

}  // namespace engine
