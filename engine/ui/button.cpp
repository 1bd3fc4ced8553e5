#include "engine/ui/button.h"

#include "engine/scene/game_object.h"

namespace engine {

void Button::Click() {
    // By index up to the count at the start: a listener may add another.
    for (size_t i = 0, n = onClick.size(); i < n && i < onClick.size(); ++i) {
        if (onClick[i]) onClick[i]();
    }
}

bool Button::CanBePressed() const { return interactable && IsActiveAndEnabled(); }

}  // namespace engine
