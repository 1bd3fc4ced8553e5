#pragma once
// The player's settings on screen: a gear button opens a panel of rows (sound effects and music
// on/off with a volume, shake, language, frame-rate cap, and gamepad rumble while a gamepad is
// connected) and a close button. While the panel is open the game is paused by the time scale,
// as the debug menu does, and the panel's canvas takes every press, so the joystick sees none of
// them. The scene builds the objects and hands their parts over; the panel fills in every text
// (strings-table keys, so they follow the language) and colour from the settings when they change.
//
// Open() is public so that other screens (a pause menu) can open the same panel.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "game_objects/hud/panel_time_stop.h"
#include "game_objects/settings/player_settings.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace GameObjects {

class SettingsPanel : public engine::Component {
public:
    // A pill that shows a state (on/off, or chosen) by its colour and its text.
    struct Switch {
        engine::Ref<engine::GameObject> object;
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> text;
    };
    struct Volume {
        Switch toggle;
        engine::Ref<engine::GameObject> down;
        engine::Ref<engine::GameObject> up;
        std::vector<engine::Ref<engine::Image>> pips;  // the level, one pip a step
    };
    struct Colors {
        engine::Color on{0.25f, 0.68f, 0.35f, 1.0f};
        engine::Color off{0.62f, 0.58f, 0.55f, 1.0f};
        engine::Color pipLit{0.89f, 0.28f, 0.24f, 1.0f};
        engine::Color pipDim{0.85f, 0.80f, 0.74f, 1.0f};
    };

    // The application's settings; they outlive the scene. Null: the panel shows defaults and
    // changes nothing.
    PlayerSettings* settings = nullptr;
    engine::Ref<engine::GameObject> gear;
    engine::Ref<engine::GameObject> closeButton;
    engine::Ref<engine::Text> closeText;
    engine::Ref<engine::Text> title;
    // The row names, by Row.
    std::array<engine::Ref<engine::Text>, 6> rowNames;
    Volume sound;
    Volume music;
    Switch shake;
    Switch rumble;
    // Hidden while no gamepad is connected.
    engine::Ref<engine::GameObject> rumbleRow;
    // In the order of PlayerSettings::LANGUAGES and FRAME_RATE_CAPS.
    std::array<Switch, 3> languages;
    std::array<Switch, 4> frameRates;
    Colors colors;

    enum Row { SOUND, MUSIC, SHAKE, LANGUAGE, FRAME_RATE, RUMBLE };

    // Shows the panel and pauses the game; opening it again while open does nothing.
    void Open();
    // Hides it and gives the game back the time scale it had when the panel opened.
    void Close();
    bool IsOpen() const { return gameObject().ActiveSelf(); }

    // What the panel's buttons call.
    void OnSoundToggle();
    void OnSoundStep(int direction);
    void OnMusicToggle();
    void OnMusicStep(int direction);
    void OnShakeToggle();
    void OnRumbleToggle();
    void OnLanguage(size_t choice);
    void OnFrameRate(size_t choice);

    // Every control shown now by a stable name ("soundToggle", "language.ja", "frameRate.60",
    // "close", ...), for the state document. Empty while closed.
    std::vector<std::pair<std::string, engine::GameObject*>> Controls() const;

protected:
    void Start() override { _buttonSound = engine::Audio::Find("button"); }
    // Follows the settings (they may change from elsewhere, or a gamepad come and go) while open.
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void ShowSwitch(const Switch& shown, bool on, std::string_view onKey, std::string_view offKey) const;
    void ShowVolume(const Volume& shown, bool heard, float level) const;
    void Click() const;

    engine::SoundId _buttonSound;
    PanelTimeStop _timeStop;
    bool _shownOnce = false;
    bool _shownGamepad = false;
    bool _shownMuted = false;
    SettingsValues _shown;
};

}  // namespace GameObjects
