/*
 * Builds the gear button and the settings panel on a separate canvas. The gear stays outside the
 * panel, so it remains available while the panel is switched off. Small helpers make the rows and
 * give the panel handles to their switches, texts, buttons and pips, while each click is passed to
 * a method of SettingsPanel. The builder sets places and fixed looks; most labels start empty,
 * because their text is the panel's to fill in.
 */
#include "scene/build/settings.h"

#include <fmt/format.h>

#include <array>
#include <cmath>

#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game_objects/view/screen_layout.h"
#include "game_objects/hud/settings_panel.h"
#include "game_objects/settings/player_settings.h"
#include "scene/build/ui_elements.h"
#include "scene/layout.h"
#include "scene/palette.h"

namespace scene::build {

using engine::GameObject;
using engine::Scene;
using engine::Transform;
using GameObjects::SettingsPanel;
namespace lay = scene::layout;
namespace pal = scene::palette;

namespace {

// Over the game's panels (sort order 0), under the debug overlay.
constexpr int SETTINGS_SORT_ORDER = 500;
// At 0.72 opacity a little over a quarter of the scene behind the gear still shows through.
constexpr engine::Color GEAR_COLOR = pal::UI_INK.WithAlpha(0.72f);
constexpr engine::Color STEP_COLOR = engine::Color::Hex(0x6B5444);

// A button whose click reaches the panel only while both are alive.
template <class Fn>
engine::Button& Clickable(GameObject& go, SettingsPanel& panel, Fn fn) {
    // The callback is copied into the listener, since the builder's own copy is gone by the time
    // of a click. The listener is a non-mutable lambda, so the callback has to be callable as
    // const.
    auto& button = go.AddComponent<engine::Button>();
    button.AddListener([self = engine::Ref<SettingsPanel>(panel), fn] {
        if (self) fn(*self);
    });
    return button;
}

// A pill showing a state; its colour and text are the panel's to set.
template <class Fn>
SettingsPanel::Switch MakeSwitch(Scene& scene, Transform& parent, const lay::UiPlace& place, const std::string& name,
                                 SettingsPanel& panel, Fn fn) {
    GameObject& go = Element(scene, name, parent, place);
    SettingsPanel::Switch made;
    made.object = go;
    // Half the height as corner radius makes the ends full half circles: a switch 60 high gets a
    // radius of 30.
    made.image = Panel(go, pal::UI_BUTTON, place.size.y * 0.5f, true);
    // The label's box is as large as the pill and centred in it, so a text of any length is laid
    // out around the middle.
    made.text = Label(scene, "Text", go.transform(), {lay::CENTRE, place.size, {}}, "", lay::SETTINGS_SWITCH_FONT_SIZE,
                      engine::Color::White());
    Clickable(go, panel, fn);
    return made;
}

// Rows share one width and hang from the top of the card, so moving a row means changing its
// offset alone; whatever is in it is placed relative to the row.
GameObject& Row(Scene& scene, Transform& card, const char* name, float top, float height) {
    return Element(scene, name, card, {lay::TOP, {lay::SETTINGS_ROW_WIDTH, height}, {0, top}});
}

// The text starts empty, and the returned reference is what the panel later uses to fill it. With
// wrapping off, a long name stays on one line instead of running down into the controls beneath.
engine::Ref<engine::Text> RowName(Scene& scene, Transform& row) {
    engine::Text& name = Label(scene, "Name", row, lay::SETTINGS_NAME, "", lay::SETTINGS_NAME_FONT_SIZE, pal::UI_INK);
    name.alignment = engine::TextAlign::Left;
    name.wrap = false;
    return name;
}

// Makes one volume row: a name, an on/off switch, two step buttons and a line of pips. The name's
// reference goes out through `rowName`, because the panel keeps all row names in one array, apart
// from the handles returned in the Volume.
template <class Toggle, class Step>
SettingsPanel::Volume VolumeRow(Scene& scene, Transform& card, const char* name, float top, SettingsPanel& panel,
                                engine::Ref<engine::Text>& rowName, Toggle toggle, Step step) {
    GameObject& row = Row(scene, card, name, top, lay::SETTINGS_VOLUME_ROW_HEIGHT);
    rowName = RowName(scene, row.transform());
    SettingsPanel::Volume volume;
    volume.toggle = MakeSwitch(scene, row.transform(), lay::SETTINGS_TOGGLE, "Toggle", panel, toggle);
    // The helper borrows the locals of this call by reference, which is fine as it is used only
    // before the return. The click handler inside it outlives the call, so it copies `step` and
    // `direction`.
    const auto stepButton = [&](const char* objectName, const char* label, const lay::UiPlace& place,
                                int direction) -> GameObject& {
        GameObject& go = Element(scene, objectName, row.transform(), place);
        Panel(go, STEP_COLOR, place.size.y * 0.5f);
        Label(scene, "Text", go.transform(), {lay::CENTRE, place.size, {0, 3}}, label, lay::SETTINGS_STEP_FONT_SIZE,
              engine::Color::White());
        Clickable(go, panel, [step, direction](SettingsPanel& p) { step(p, direction); });
        return go;
    };
    // The sign is the whole difference between the two buttons: in the sound row, a click on Down
    // ends in OnSoundStep(-1) and a click on Up in OnSoundStep(1).
    volume.down = stepButton("Down", "\u2212", lay::SETTINGS_VOLUME_DOWN, -1);
    volume.up = stepButton("Up", "+", lay::SETTINGS_VOLUME_UP, +1);
    // One pip stands for one volume step, so a step of 0.05 gives 20 pips. Rounding matters: a
    // quotient that lands just below a whole number would lose a pip if it were cut off.
    const int pips = static_cast<int>(std::lround(1.0f / GameObjects::PlayerSettings::VOLUME_STEP));
    for (int i = 0; i < pips; ++i) {
        const float x = lay::SETTINGS_PIPS_LEFT + lay::SETTINGS_PIP_SPACING * static_cast<float>(i);
        // Lowers the pip by half the difference in height, which centres it beside a button whose
        // top is on the second line. With a button 64 high and a pip 24 high it starts 20 lower,
        // and both have their middle 32 below the line.
        const float y =
            lay::SETTINGS_SECOND_LINE - (lay::SETTINGS_VOLUME_DOWN.size.y - lay::SETTINGS_PIP_SIZE.y) * 0.5f;
        GameObject& pip = Element(scene, fmt::format("Pip {}", i + 1), row.transform(),
                                  {{0.0f, 1.0f}, lay::SETTINGS_PIP_SIZE, {x, y}});
        auto& image = Panel(pip, pal::UI_ACCENT, 14.0f);
        // The pips only display the volume, so they are kept out of the search for what a press
        // has hit.
        image.raycastTarget = false;
        volume.pips.emplace_back(image);
    }
    return volume;
}

// A row of choices under the row's name, from the left.
template <size_t N, class Fn>
void ChoiceRow(Scene& scene, Transform& row, std::array<SettingsPanel::Switch, N>& choices, engine::Vector2 size,
               float spacing, const char* objectName, SettingsPanel& panel, Fn fn) {
    // The number of choices comes from the panel's array, so it cannot drift from what the panel
    // holds. With a left edge of 10 and a spacing of 100, the first three choices start at 10, 110
    // and 210.
    for (size_t i = 0; i < N; ++i) {
        const lay::UiPlace place{
            {0.0f, 1.0f},
            size,
            {lay::SETTINGS_CHOICES_LEFT + spacing * static_cast<float>(i), lay::SETTINGS_SECOND_LINE + 20}};
        // The index is captured by value; a reference would point at a loop variable that no
        // longer exists when the choice is clicked.
        choices[i] = MakeSwitch(scene, row, place, fmt::format("{} {}", objectName, i), panel,
                                [fn, i](SettingsPanel& p) { fn(p, i); });
    }
}

}  // namespace

SettingsPanel& BuildSettingsPanel(Scene& scene, GameObjects::PlayerSettings* settings) {
    GameObject& canvasObject = scene.CreateGameObject("Settings Canvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.sortOrder = SETTINGS_SORT_ORDER;
    // Every press on the open panel is the panel's, so none of them reaches the joystick.
    canvas.blocksInput = true;

    GameObject& gear = Element(scene, "Settings Gear", canvasObject.transform(), lay::SETTINGS_GEAR);
    Panel(gear, GEAR_COLOR, lay::SETTINGS_GEAR.size.y * 0.5f, true);
    Label(scene, "Icon", gear.transform(), {lay::CENTRE, lay::SETTINGS_GEAR.size, {0, 4}}, "\u2699",
          lay::SETTINGS_GEAR_FONT_SIZE, engine::Color::White(), false);
    auto& gearPlace = gear.AddComponent<GameObjects::ScreenElement>();
    gearPlace.kind = "gear";
    gearPlace.owner = "settings";

    // Created after the gear on the same canvas, so the open panel is drawn over it.
    GameObject& panelObject = FullScreen(scene, "Settings Panel", canvasObject.transform());
    Panel(panelObject, pal::UI_DIM, 0);
    auto& panel = panelObject.AddComponent<SettingsPanel>();
    panel.settings = settings;
    panel.gear = gear;
    // Wired only now, because the gear is built before the panel component that its click needs.
    Clickable(gear, panel, [](SettingsPanel& p) { p.Open(); });

    GameObject& card = Card(scene, panelObject.transform(), lay::SETTINGS_CARD);
    Transform& c = card.transform();
    panel.title = Label(scene, "Title", c, lay::SETTINGS_TITLE, "", lay::SETTINGS_TITLE_FONT_SIZE, pal::UI_ACCENT);

    // The slot in `rowNames` is picked by the enum, so the order in which the rows are built has
    // no influence on which name goes where. The two callbacks are the only link between the
    // shared row code and the sound methods.
    panel.sound = VolumeRow(
        scene, c, "Sound Row", lay::SETTINGS_SOUND_TOP, panel, panel.rowNames[SettingsPanel::SOUND],
        [](SettingsPanel& p) { p.OnSoundToggle(); }, [](SettingsPanel& p, int d) { p.OnSoundStep(d); });
    panel.music = VolumeRow(
        scene, c, "Music Row", lay::SETTINGS_MUSIC_TOP, panel, panel.rowNames[SettingsPanel::MUSIC],
        [](SettingsPanel& p) { p.OnMusicToggle(); }, [](SettingsPanel& p, int d) { p.OnMusicStep(d); });

    GameObject& shakeRow = Row(scene, c, "Shake Row", lay::SETTINGS_SHAKE_TOP, lay::SETTINGS_LINE_HEIGHT);
    panel.rowNames[SettingsPanel::SHAKE] = RowName(scene, shakeRow.transform());
    panel.shake = MakeSwitch(scene, shakeRow.transform(), lay::SETTINGS_TOGGLE, "Toggle", panel,
                             [](SettingsPanel& p) { p.OnShakeToggle(); });

    GameObject& languageRow =
        Row(scene, c, "Language Row", lay::SETTINGS_LANGUAGE_TOP, lay::SETTINGS_CHOICE_ROW_HEIGHT);
    panel.rowNames[SettingsPanel::LANGUAGE] = RowName(scene, languageRow.transform());
    ChoiceRow(scene, languageRow.transform(), panel.languages, lay::SETTINGS_LANGUAGE_CHOICE,
              lay::SETTINGS_LANGUAGE_SPACING, "Language", panel, [](SettingsPanel& p, size_t i) { p.OnLanguage(i); });
    // Each language is named in its own words, so its name is drawn in its own face whatever the game shows.
    for (size_t i = 0; i < panel.languages.size(); ++i) {
        // Choice and code are matched by index, so LANGUAGES needs an entry for each language
        // button, in the same order. An empty code leaves the text's language as it was.
        const std::string_view code = GameObjects::PlayerSettings::LANGUAGES[i];
        if (engine::Text* text = panel.languages[i].text.Get(); text && !code.empty()) text->language = code;
    }

    GameObject& frameRow =
        Row(scene, c, "Frame Rate Row", lay::SETTINGS_FRAME_RATE_TOP, lay::SETTINGS_CHOICE_ROW_HEIGHT);
    panel.rowNames[SettingsPanel::FRAME_RATE] = RowName(scene, frameRow.transform());
    ChoiceRow(scene, frameRow.transform(), panel.frameRates, lay::SETTINGS_FRAME_RATE_CHOICE,
              lay::SETTINGS_FRAME_RATE_SPACING, "Frame Rate", panel,
              [](SettingsPanel& p, size_t i) { p.OnFrameRate(i); });

    GameObject& rumbleRow = Row(scene, c, "Rumble Row", lay::SETTINGS_RUMBLE_TOP, lay::SETTINGS_LINE_HEIGHT);
    panel.rowNames[SettingsPanel::RUMBLE] = RowName(scene, rumbleRow.transform());
    panel.rumble = MakeSwitch(scene, rumbleRow.transform(), lay::SETTINGS_TOGGLE, "Toggle", panel,
                              [](SettingsPanel& p) { p.OnRumbleToggle(); });
    // The panel gets the whole row here as well as its switch; the shake row, built the same way,
    // stays unknown to it.
    panel.rumbleRow = rumbleRow;

    engine::Button& close = TextButton(scene, c, lay::SETTINGS_CLOSE, "Close", "settings.close", pal::UI_BUTTON);
    // TextButton has already made the Button, so the listener is added directly. Clickable would
    // put a second Button on the same object.
    close.AddListener([self = engine::Ref<SettingsPanel>(panel)] {
        if (self) self->Close();
    });
    panel.closeButton = close.gameObject();
    // Relies on the label being the first child of what TextButton builds. If another child came
    // before it, the panel would lose its handle to the text.
    panel.closeText = close.gameObject().transform().GetChild(0).gameObject().GetComponent<engine::Text>();

    // Everything above is built on an active object; from here on the panel stays hidden until it
    // is opened, and the gear keeps showing.
    panelObject.SetActive(false);
    return panel;
}

}  // namespace scene::build
