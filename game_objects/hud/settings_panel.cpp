/*
 * Shows the player's settings and passes each button press on to PlayerSettings, keeping only a
 * record of what was last drawn. The handlers change a setting and call Refresh, which redraws
 * everything and stores the drawn state; Update compares that record with the current settings and
 * redraws when they differ. Open stops game time and switches the object on, and OnDisable gives
 * the time back, however the panel was switched off. Without settings, default values are drawn
 * and presses change nothing.
 */
#include "game_objects/hud/settings_panel.h"

#include <fmt/format.h>

#include <cmath>
#include <iterator>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace GameObjects {

namespace {

// The language choices' keys, in the order of PlayerSettings::LANGUAGES.
constexpr std::string_view LANGUAGE_KEYS[] = {"settings.language.en", "settings.language.ja",
                                              "settings.language.system"};
// The state document's names of the choices, in the same orders.
constexpr std::string_view LANGUAGE_NAMES[] = {"language.en", "language.ja", "language.system"};
// The keys are looked up with the same index as LANGUAGES, so a language added there without a key
// here stops the build.
static_assert(std::size(LANGUAGE_KEYS) == PlayerSettings::LANGUAGES.size());

}  // namespace

void SettingsPanel::Open() {
    if (IsOpen()) return;
    // The game stops under the panel as under the debug menu; what it ran at comes back on closing.
    _timeStop.Stop(scene());
    _shownOnce = false;
    gameObject().SetActive(true);
    // Draws at once instead of waiting for the next Update, so the panel does not appear with the
    // state from its last showing.
    Refresh();
    Click();
}

void SettingsPanel::Close() {
    if (!IsOpen()) return;
    Click();
    // Time is not resumed here: switching the object off leads to OnDisable, which does it for
    // this path and for the others.
    gameObject().SetActive(false);
}

void SettingsPanel::OnDisable() {
    // Also when the scene goes (a reload while open): the time scale outlives the panel, and must
    // not stay frozen for the next load.
    _timeStop.Resume(scene());
}

void SettingsPanel::Click() const {
    engine::Audio::Play(_buttonSound);
}

void SettingsPanel::OnSoundToggle() {
    Click();
    // Flips what is heard, not the stored switch: if soundOn is true but effects are not heard,
    // the press asks for on, as the pill shows off at that moment.
    if (settings) settings->SetSoundOn(!settings->SoundHeard());
    Refresh();
    // The button's own sound was refused while effects were off: the first one heard confirms.
    Click();
}

void SettingsPanel::OnSoundStep(int direction) {
    if (settings) settings->StepSoundVolume(direction);
    Refresh();
    Click();  // at the new level, so the player hears what was chosen
}

void SettingsPanel::OnMusicToggle() {
    Click();
    if (settings) settings->SetMusicOn(!settings->MusicHeard());
    Refresh();
}

void SettingsPanel::OnMusicStep(int direction) {
    Click();
    if (settings) settings->StepMusicVolume(direction);
    Refresh();
}

void SettingsPanel::OnShakeToggle() {
    Click();
    if (settings) settings->SetShake(!settings->Values().shake);
    Refresh();
}

void SettingsPanel::OnRumbleToggle() {
    Click();
    if (settings) settings->SetRumble(!settings->Values().rumble);
    Refresh();
}

void SettingsPanel::OnLanguage(size_t choice) {
    Click();
    // A choice past the end changes nothing, though the press still clicks and redraws.
    if (settings && choice < PlayerSettings::LANGUAGES.size()) {
        settings->SetLanguage(std::string(PlayerSettings::LANGUAGES[choice]));
    }
    Refresh();
}

void SettingsPanel::OnFrameRate(size_t choice) {
    Click();
    if (settings && choice < PlayerSettings::FRAME_RATE_CAPS.size()) {
        settings->SetFrameRateCap(PlayerSettings::FRAME_RATE_CAPS[choice]);
    }
    Refresh();
}

void SettingsPanel::Update() {
    // Must stay ahead of the early return below, or a speed set from elsewhere would run the game
    // whenever the settings have not changed.
    _timeStop.Hold(scene());
    // The conditional yields a temporary, and binding it to a const reference keeps it alive until
    // the function ends.
    const SettingsValues& values = settings ? settings->Values() : SettingsValues{};
    const bool gamepad = settings && settings->GamepadConnected();
    const bool muted = settings && settings->MutedForRun();
    // The gamepad and the mute are not part of SettingsValues, so they are compared separately;
    // without them a gamepad plugged in while the panel is open would not bring up its row.
    if (_shownOnce && values == _shown && gamepad == _shownGamepad && muted == _shownMuted) return;
    Refresh();
}

void SettingsPanel::ShowSwitch(const Switch& shown, bool on, std::string_view onKey, std::string_view offKey) const {
    if (engine::Image* image = shown.image.Get()) image->color = on ? colors.on : colors.off;
    if (engine::Text* text = shown.text.Get()) text->SetKey(std::string(on ? onKey : offKey));
}

void SettingsPanel::ShowVolume(const Volume& shown, bool heard, float level) const {
    ShowSwitch(shown.toggle, heard, "settings.on", "settings.off");
    // Rounds to the nearest whole pip, halves upward: with 10 pips, a level of 0.25 gives 2.5 and
    // lights 3 (pips 0 to 2), while 0.04 gives 0.4 and lights none.
    const int lit = static_cast<int>(std::lround(level * static_cast<float>(shown.pips.size())));
    for (size_t i = 0; i < shown.pips.size(); ++i) {
        engine::Image* pip = shown.pips[i].Get();
        if (!pip) continue;
        engine::Color color = static_cast<int>(i) < lit ? colors.pipLit : colors.pipDim;
        // A kind that is off keeps its level, shown faint, for when it is turned on again.
        if (!heard) color = color.WithAlpha(0.35f);
        pip->color = color;
    }
}

void SettingsPanel::Refresh() {
    // With no settings there is nobody to ask what is heard, so the default switches stand in for
    // it.
    const SettingsValues values = settings ? settings->Values() : SettingsValues{};
    const bool soundHeard = settings ? settings->SoundHeard() : values.soundOn;
    const bool musicHeard = settings ? settings->MusicHeard() : values.musicOn;
    const bool gamepad = settings && settings->GamepadConnected();

    // By Row.
    static constexpr std::string_view ROW_KEYS[] = {"settings.sound",    "settings.music",     "settings.shake",
                                                    "settings.language", "settings.frameRate", "settings.rumble"};
    // Checks only the number of keys. Their order has to follow the Row enum by hand, or a name
    // lands on the wrong row.
    static_assert(std::size(ROW_KEYS) == std::tuple_size_v<decltype(rowNames)>);
    for (size_t i = 0; i < std::size(ROW_KEYS); ++i) {
        if (engine::Text* name = rowNames[i].Get()) name->SetKey(std::string(ROW_KEYS[i]));
    }
    if (engine::Text* text = title.Get()) text->SetKey("settings.title");
    if (engine::Text* text = closeText.Get()) text->SetKey("settings.close");

    ShowVolume(sound, soundHeard, values.soundVolume);
    ShowVolume(music, musicHeard, values.musicVolume);
    ShowSwitch(shake, values.shake, "settings.on", "settings.off");
    ShowSwitch(rumble, values.rumble, "settings.on", "settings.off");
    if (engine::GameObject* row = rumbleRow.Get()) row->SetActive(gamepad);
    for (size_t i = 0; i < languages.size(); ++i) {
        // The same key is given for both states, so a language pill keeps its name and shows the
        // choice by colour alone.
        ShowSwitch(languages[i], values.language == PlayerSettings::LANGUAGES[i], LANGUAGE_KEYS[i], LANGUAGE_KEYS[i]);
    }
    for (size_t i = 0; i < frameRates.size(); ++i) {
        const int cap = PlayerSettings::FRAME_RATE_CAPS[i];
        const Switch& choice = frameRates[i];
        if (engine::Image* image = choice.image.Get())
            image->color = values.frameRateCap == cap ? colors.on : colors.off;
        if (engine::Text* text = choice.text.Get()) {
            // A cap of 0 or below means no limit and gets a translated word; a real cap is shown
            // as its bare number, which needs no key.
            if (cap > 0) {
                text->SetText(fmt::format("{}", cap));
            } else {
                text->SetKey("settings.frameRate.none");
            }
        }
    }
    // Stores exactly what was drawn, for Update to compare with. A new input to the drawing needs
    // its own entry here and in that comparison, or its changes stay unseen.
    _shown = values;
    _shownGamepad = gamepad;
    _shownMuted = settings && settings->MutedForRun();
    _shownOnce = true;
}

std::vector<std::pair<std::string, engine::GameObject*>> SettingsPanel::Controls() const {
    std::vector<std::pair<std::string, engine::GameObject*>> controls;
    if (!IsOpen()) return controls;
    const auto add = [&controls](std::string name, const engine::Ref<engine::GameObject>& object) {
        // Tests the whole hierarchy, not just the object itself, so a control inside a hidden row
        // is left out as well. The pointers are borrowed from the scene and last no longer than
        // its objects.
        if (engine::GameObject* go = object.Get(); go && go->ActiveInHierarchy())
            controls.emplace_back(std::move(name), go);
    };
    add("soundToggle", sound.toggle.object);
    add("soundDown", sound.down);
    add("soundUp", sound.up);
    add("musicToggle", music.toggle.object);
    add("musicDown", music.down);
    add("musicUp", music.up);
    add("shakeToggle", shake.object);
    for (size_t i = 0; i < languages.size(); ++i) add(std::string(LANGUAGE_NAMES[i]), languages[i].object);
    for (size_t i = 0; i < frameRates.size(); ++i) {
        const int cap = PlayerSettings::FRAME_RATE_CAPS[i];
        add(cap > 0 ? fmt::format("frameRate.{}", cap) : std::string("frameRate.none"), frameRates[i].object);
    }
    add("rumbleToggle", rumble.object);
    add("close", closeButton);
    return controls;
}

}  // namespace GameObjects
