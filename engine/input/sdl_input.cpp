#include "engine/input/sdl_input.h"

namespace engine {
namespace {

Vector2 ToEngine(int x, int y, const Input& input) {
    // Window coordinates are in points; the input works in the drawable's pixels.
    SDL_Window* window = SDL_GetMouseFocus();
    float scaleX = 1.0f, scaleY = 1.0f;
    if (window) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) {
            scaleX = static_cast<float>(input.ScreenWidth()) / w;
            scaleY = static_cast<float>(input.ScreenHeight()) / h;
        }
    }
    return {x * scaleX, static_cast<float>(input.ScreenHeight()) - y * scaleY};
}

}  // namespace

void ApplySdlEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT) input.PointerDown(ToEngine(event.button.x, event.button.y, input));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                input.PointerMove(ToEngine(event.button.x, event.button.y, input));
                input.PointerUp();
            }
            break;
        case SDL_MOUSEMOTION:
            input.PointerMove(ToEngine(event.motion.x, event.motion.y, input));
            break;
        default:
            break;
    }
}

}  // namespace engine
