/*
 * Keeps the pad's state between the host's events and the game's reads. Events set the held flags
 * and the press edges, BeginFrame clears the edges, and the dead zone is applied only when Stick
 * is read, so the raw axes stay available. Rumble runs the other way: game requests merge into one
 * pending slot that the host empties.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {
namespace {

int IndexOf(GamepadButton button) { return static_cast<int>(button); }
bool Valid(GamepadButton button) { return IndexOf(button) >= 0 && IndexOf(button) < static_cast<int>(GamepadButton::COUNT); }

}  // namespace

void Gamepad::SetConnected(bool connected) {
    _connected = connected;
    if (connected) return;
    _raw = {};
    std::fill(std::begin(_held), std::end(_held), false);
    std::fill(std::begin(_down), std::end(_down), false);
    _pendingRumble.reset();
}

void Gamepad::SetStick(Vector2 raw) {
    // A driver may report a corner past the unit circle or a broken axis as NaN.
    const float x = std::isfinite(raw.x) ? std::clamp(raw.x, -1.0f, 1.0f) : 0.0f;
    const float y = std::isfinite(raw.y) ? std::clamp(raw.y, -1.0f, 1.0f) : 0.0f;
    _raw = {x, y};
}

void Gamepad::ButtonDown(GamepadButton button) {
    assert(Valid(button) && "a gamepad button outside its table");
    if (!Valid(button)) return;
    const int i = IndexOf(button);
    // Only a change from up to down makes an edge, so a repeated down is no new press.
    if (!_held[i]) _down[i] = true;
    _held[i] = true;
}

void Gamepad::ButtonUp(GamepadButton button) {
    assert(Valid(button) && "a gamepad button outside its table");
    if (!Valid(button)) return;
    // The press edge stays until BeginFrame, so a tap shorter than a frame is still seen.
    _held[IndexOf(button)] = false;
}

void Gamepad::BeginFrame() { std::fill(std::begin(_down), std::end(_down), false); }

std::optional<RumbleRequest> Gamepad::TakeRumble() { return std::exchange(_pendingRumble, std::nullopt); }

Vector2 Gamepad::Stick() const {
    if (!_connected) return {};
    const float length = _raw.Magnitude();
    // Also keeps a zero length out of the division below.
    if (length <= DEAD_ZONE) return {};
    // Radial: the direction stays the stick's, only the length is rescaled, so a slight diagonal
    // push does not snap onto an axis.
    const float scaled = std::min(1.0f, (length - DEAD_ZONE) / (1.0f - DEAD_ZONE));
    // A push of (0.6, 0) reads 0.5, as (0.6 - 0.2) / 0.8; a corner of (1, 1) is cut to length 1.
    return _raw * (scaled / length);
}

bool Gamepad::GetButton(GamepadButton button) const { return Valid(button) && _held[IndexOf(button)]; }
bool Gamepad::GetButtonDown(GamepadButton button) const { return Valid(button) && _down[IndexOf(button)]; }

void Gamepad::Rumble(float strength, float seconds) {
    if (!_rumbleEnabled || !_connected) return;
    // Written as negations so that NaN is refused too.
    if (!(strength > 0.0f) || !(seconds > 0.0f)) return;
    RumbleRequest request{std::min(strength, 1.0f), std::min(seconds, 1.0f)};
    if (_pendingRumble) {
        // A waiting 0.3 for 0.5 s and a new 0.8 for 0.1 s become 0.8 for 0.5 s.
        request.strength = std::max(request.strength, _pendingRumble->strength);
        request.seconds = std::max(request.seconds, _pendingRumble->seconds);
    }
    _pendingRumble = request;
    ++_rumbleCount;
}

}  // namespace engine
