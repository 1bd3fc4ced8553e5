#include "engine/input/sdl_input.h"

#include <SDL2/SDL_video.h>

namespace engine {
namespace {

struct WindowScale {
    float x = 1.0f;
    float y = 1.0f;
    int drawableHeight = 0;
};

// On a high-DPI display window coordinates are points while the renderer draws pixels.
WindowScale ScaleOf(Uint32 windowId, const Input& input) {
    WindowScale scale;
    scale.drawableHeight = input.ScreenHeight();
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return scale;
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return scale;
    scale.x = static_cast<float>(dw) / static_cast<float>(w);
    scale.y = static_cast<float>(dh) / static_cast<float>(h);
    scale.drawableHeight = dh;
    return scale;
}

Vector2 ToPixels(Uint32 windowId, int x, int y, const Input& input) {
    const WindowScale s = ScaleOf(windowId, input);
    // SDL counts rows from the top; the engine from the bottom. Pixel centres keep the flip symmetric.
    const float px = (static_cast<float>(x) + 0.5f) * s.x;
    const float py = static_cast<float>(s.drawableHeight) - (static_cast<float>(y) + 0.5f) * s.y;
    return {px, py};
}

}  // namespace

void ApplySdlEvent(const SDL_Event& event, Input& input) {
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT)
            input.PointerDown(ToPixels(event.button.windowID, event.button.x, event.button.y, input));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            input.PointerMove(ToPixels(event.button.windowID, event.button.x, event.button.y, input));
            input.PointerUp();
        }
        break;
    case SDL_MOUSEMOTION:
        input.PointerMove(ToPixels(event.motion.windowID, event.motion.x, event.motion.y, input));
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED) {
            if (SDL_Window* window = SDL_GetWindowFromID(event.window.windowID)) {
                int dw = 0, dh = 0;
                SDL_GL_GetDrawableSize(window, &dw, &dh);
                if (dw > 0 && dh > 0) input.SetScreenSize(dw, dh);
            }
        }
        break;
    default:
        break;
    }
}

}  // namespace engine
