/*
 * Forwards a confirm press as a click on the button found once in Awake, polling each frame;
 * without a button or input system it does nothing.
 */
#include "game_objects/view/confirm_key.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"

namespace GameObjects {

void ConfirmKey::Awake() {
    _button = gameObject().GetComponent<engine::Button>();
    _input = scene().GetSystem<engine::Input>();
}

void ConfirmKey::Update() {
    if (!_button || !_input || time().timeScale == 0.0f) return;
    if (_input->ConfirmPressed() && _button->CanBePressed()) _button->Click();
}

}  // namespace GameObjects
