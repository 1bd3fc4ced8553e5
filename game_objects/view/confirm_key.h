#pragma once
// Lets Enter, Space or the pad's south button press the button on its object, so a player on the
// keyboard or a gamepad alone can get past the panels that wait for a tap. Only while the button
// could be tapped, and never while the game is paused: a panel over it (pause, settings) would
// otherwise be confirmed through.
#include "engine/scene/component.h"

namespace engine {
class Button;
class Input;
}  // namespace engine

namespace GameObjects {

class ConfirmKey : public engine::Component {
protected:
    void Awake() override;
    void Update() override;

private:
    engine::Button* _button = nullptr;
    engine::Input* _input = nullptr;
};

}  // namespace GameObjects
