#include "engine/ui/button.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Button::Click() {
    // By index up to the count at the start: a listener may add another.
    for (size_t i = 0, n = onClick.size(); i < n && i < onClick.size(); ++i) {
        if (onClick[i]) onClick[i]();
    }
}

void Button::OnEnable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Attach(*this);
}

void Button::OnDisable() {
    if (UiSystem* ui = scene().GetSystem<UiSystem>()) ui->Detach(*this);
}

bool Button::CanBePressed() const { return interactable && IsActiveAndEnabled(); }

}  // namespace engine
