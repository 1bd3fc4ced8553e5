/*
 * Translates one SDL mouse event into calls on Input, mapping its position through the layout;
 * only a press consults `inside`, while motion and release use the mapped pixels as they come.
 */
#include "engine/input/sdl_input.h"

namespace engine {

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
            // The move comes first so the release happens where the button went up, even with no
            // motion event just before it.
            input.PointerMove(map(event.button.x, event.button.y).pixels);
            input.PointerUp();
        }
        break;
    case SDL_MOUSEMOTION:
        input.PointerMove(map(event.motion.x, event.motion.y).pixels);
        break;
    default:
        break;
    }
}

void ApplySdlEvent(const SDL_Event& event, Input& input) {
    ApplySdlEvent(event, input, Letterbox::Whole({input.ScreenWidth(), input.ScreenHeight()}));
}

}  // namespace engine
