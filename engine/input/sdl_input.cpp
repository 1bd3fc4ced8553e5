#include "engine/input/sdl_input.h"

#include <algorithm>
#include <cstdint>

#include "engine/platform/log.h"

namespace engine {
namespace {

struct KeyName {
    SDL_Scancode scancode;
    Key key;
};
constexpr KeyName KEYS[] = {
    {SDL_SCANCODE_LEFT, Key::Left}, {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_A, Key::A},         {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_W, Key::W},       {SDL_SCANCODE_S, Key::S},         {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_RETURN, Key::Enter}, {SDL_SCANCODE_KP_ENTER, Key::Enter}, {SDL_SCANCODE_SPACE, Key::Space},
};

const Key* KeyOf(SDL_Scancode scancode) {
    for (const KeyName& k : KEYS) {
        if (k.scancode == scancode) return &k.key;
    }
    return nullptr;
}

struct PadButtonName {
    SDL_GameControllerButton sdl;
    GamepadButton button;
};
constexpr PadButtonName PAD_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_START, GamepadButton::Start},
    {SDL_CONTROLLER_BUTTON_A, GamepadButton::South},
};

float AxisValue(Sint16 value) { return std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void ApplySdlEvent(const SDL_Event& event, Input& input, const Letterbox& layout) {
    const auto map = [&layout](int x, int y) { return layout.MapPointer(static_cast<float>(x), static_cast<float>(y)); };
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            const Letterbox::Pointer at = map(event.button.x, event.button.y);
            if (at.inside) {
                input.PointerDown(at.pixels);
            } else {
                input.PointerMove(at.pixels);
            }
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            input.PointerMove(map(event.button.x, event.button.y).pixels);
            input.PointerUp();
        }
        break;
    case SDL_MOUSEMOTION:
        input.PointerMove(map(event.motion.x, event.motion.y).pixels);
        break;
    case SDL_KEYDOWN:
        // Held keys repeat; steering needs only the first down.
        if (event.key.repeat) break;
        if (const Key* key = KeyOf(event.key.keysym.scancode)) input.KeyDown(*key);
        break;
    case SDL_KEYUP:
        if (const Key* key = KeyOf(event.key.keysym.scancode)) input.KeyUp(*key);
        break;
    default:
        break;
    }
}

void ApplySdlEvent(const SDL_Event& event, Input& input) {
    ApplySdlEvent(event, input, Letterbox::Whole({input.ScreenWidth(), input.ScreenHeight()}));
}

SdlGamepads::~SdlGamepads() {
    if (_controller) SDL_GameControllerClose(_controller);
}

bool SdlGamepads::OpenDevice(int deviceIndex, Input& input) {
    if (_controller || !SDL_IsGameController(deviceIndex)) return false;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log::Warning("cannot open the game controller {}: {}", deviceIndex, SDL_GetError());
        return false;
    }
    _controller = controller;
    _id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    _x = _y = 0.0f;
    input.SetGamepadConnected(true);
    const char* name = SDL_GameControllerName(controller);
    log::Info("game controller connected: {}", name ? name : "unnamed");
    return true;
}

void SdlGamepads::OpenFirstConnected(Input& input) {
    for (int i = 0, n = SDL_NumJoysticks(); i < n && !_controller; ++i) OpenDevice(i, input);
}

void SdlGamepads::Close(Input* input) {
    if (!_controller) return;
    SDL_GameControllerClose(_controller);
    _controller = nullptr;
    _id = -1;
    if (input) input->SetGamepadConnected(false);
}

bool SdlGamepads::Apply(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenDevice(event.cdevice.which, input);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (_controller && event.cdevice.which == _id) {
            Close(&input);
            log::Info("game controller disconnected");
            OpenFirstConnected(input);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION:
        if (!_controller || event.caxis.which != _id) return true;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) _x = AxisValue(event.caxis.value);
        else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) _y = AxisValue(event.caxis.value);
        else return true;
        // SDL's y grows downward; the engine's, upward.
        input.SetGamepadStick({_x, -_y});
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (!_controller || event.cbutton.which != _id) return true;
        for (const PadButtonName& b : PAD_BUTTONS) {
            if (b.sdl != event.cbutton.button) continue;
            if (event.type == SDL_CONTROLLERBUTTONDOWN) input.GamepadButtonDown(b.button);
            else input.GamepadButtonUp(b.button);
        }
        return true;
    default:
        return false;
    }
}

void SdlGamepads::PlayRumble(Input& input) {
    const std::optional<RumbleRequest> request = input.GetGamepad().TakeRumble();
    if (!request || !_controller) return;
    const auto strength = static_cast<Uint16>(std::clamp(request->strength, 0.0f, 1.0f) * 65535.0f);
    const auto ms = static_cast<Uint32>(request->seconds * 1000.0f);
    // A pad without motors says so; that is no fault of the game.
    SDL_GameControllerRumble(_controller, strength, strength, ms);
}

}  // namespace engine
