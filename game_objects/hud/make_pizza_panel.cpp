#include "game_objects/hud/make_pizza_panel.h"

#include "engine/audio/audio.h"

namespace GameObjects {

void MakePizzaPanel::Open(int /*stageIndex*/, const std::vector<std::pair<int, int>>& /*salesGoal*/,
                          std::function<void()> onClose) {
    _close.Open(gameObject(), std::move(onClose), "MakePizzaPanel was opened again while it was open");
    if (kitchen) kitchen->SetActive(true);
    engine::Audio::Play("panel_open");
    engine::Audio::PlayMusic("kitchen");
}

void MakePizzaPanel::OnDisable() {
    // The kitchen goes with the panel, its colliders and pointer handling included, before the
    // field game starts; a scene being torn down takes both anyway.
    if (kitchen && !gameObject().IsDestroyPending()) kitchen->SetActive(false);
    _close.OnPanelDisabled(gameObject());
}

}  // namespace GameObjects
