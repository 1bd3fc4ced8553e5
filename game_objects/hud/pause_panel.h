#pragma once
// The pause panel. Escape or the gamepad's start button opens it and closes it again, wherever
// pausing makes sense (see canOpen). While it is open no game time passes (the time scale is 0:
// no fixed steps, tweens or delays), the baker is held, so a key still down does not walk on
// when the game resumes under it, and the music goes on ducked. It lives on an object that stays
// active so that it hears the key while its panel is hidden.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/contract/interface_ref.h"
#include "game_objects/contract/movement_hold.h"
#include "game_objects/hud/panel_time_stop.h"

namespace engine {
class Button;
class Input;
class RectTransform;
}  // namespace engine

namespace GameObjects {

class PausePanel : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel;  // the dimmed screen with its card, shown while open
    engine::Ref<engine::Button> resumeButton;
    engine::Ref<engine::Button> settingsButton;
    // The card behind the buttons: `cardHeight` tall, and `settingsRowHeight` more while the
    // Settings button shows, so that a hidden button leaves no hole.
    engine::Ref<engine::RectTransform> card;
    float cardHeight = 0.0f;
    float settingsRowHeight = 0.0f;
    InterfaceRef<MovementHold> playerMove;
    // Whether the game may pause now; unset: always. Panels that already wait for the player (the
    // start and clear panels) have nothing for a pause to stop.
    std::function<bool()> canOpen;
    // Opens the settings; the button shows only when this is set.
    std::function<void()> onSettings;
    // Whether a panel opened over this one (the settings) is showing: the music is heard at its
    // whole level then, so a change of its volume sounds as it will once the game resumes.
    std::function<bool()> covered;

    // @warning Open while open and Close while closed do nothing.
    void Open();
    void Close();
    bool IsOpen() const { return _open; }
    void OnClickResume() { Close(); }
    void OnClickSettings();

protected:
    void Start() override;
    void Update() override;
    // A panel torn down open (a reload) must not leave the next scene frozen or the baker held.
    void OnDisable() override;

private:
    void DuckMusic() const;

    engine::Input* _input = nullptr;  // a scene system: it lives as long as the scene
    PanelTimeStop _timeStop;
    bool _open = false;
    bool _holding = false;
};

}  // namespace GameObjects
