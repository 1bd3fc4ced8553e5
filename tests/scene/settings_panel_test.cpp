/*
 * Taps through the settings panel in the built factory scene and checks what reaches the rest of
 * the game: time scale, joystick, settings file, audio state and the rumble callback. A test loads
 * the scene, opens the panel with the gear, presses controls by name and then reads the panel, the
 * settings object or the saved file. The settings object belongs to the fixture and outlives scene
 * reloads, so a replaced one shows in the panel only after a reload. Audio settings are
 * process-wide, and the fixture puts the defaults back after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "scene/settings_scene_fixture.h"

namespace {

using settings_tests::SettingsScene;

// Parses with exceptions off, so a missing or malformed file yields a discarded value instead of
// throwing here. Indexing that value by key then throws, which fails the calling test.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                                 nullptr, false);
}

TEST_F(SettingsScene, TheGearOpensThePanelWhichPausesTheGameAndKeepsItsTouchesFromTheJoystick) {
    Load();
    harness.PassOpening();
    ASSERT_FALSE(Panel().IsOpen());
    TapGear();
    ASSERT_TRUE(Panel().IsOpen());
    EXPECT_EQ(harness.GetScene().GetTime().timeScale, 0.0f);

    // A drag across the open panel, as a joystick drag would be: nothing moves.
    const engine::Vector3 before = harness.PlayerPosition();
    // Both the position and the time are read after the panel has opened, so the exact comparisons
    // below cover only the paused stretch.
    const double time = harness.GetScene().GetTime().time;
    // Hold leaves the finger down, so the joystick can be asked in the middle of the press; the
    // complete drag follows after the release.
    harness.Hold({0.5f, 0.55f}, {0.2f, 0.75f});
    EXPECT_FALSE(harness.GetPlayerMove().IsDragging()) << "the panel's canvas took the press";
    harness.Release();
    harness.Drag({0.5f, 0.55f}, {0.2f, 0.75f}, 1.0);
    harness.AdvanceSeconds(0.5);
    EXPECT_EQ(harness.PlayerPosition(), before);
    EXPECT_EQ(harness.GetScene().GetTime().time, time) << "game time stands while the panel is open";

    TapControl("close");
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(harness.GetScene().GetTime().timeScale, 1.0f);
    // The same drag walks once the panel is closed, so the still baker above was the panel's doing.
    harness.Drag({0.5f, 0.55f}, {0.2f, 0.75f}, 1.0);
    EXPECT_GT(engine::Vector3::Distance(harness.PlayerPosition(), before), 0.5f);
}

TEST_F(SettingsScene, ClosingGivesBackTheSpeedTheGameHadAndAReloadWhileOpenLeavesNoFrozenGame) {
    Load();
    // A scale other than 1 tells restoring the earlier speed apart from simply setting it to 1.
    harness.GetScene().SetTimeScale(2.0f);
    TapGear();
    TapControl("close");
    EXPECT_EQ(harness.GetScene().GetTime().timeScale, 2.0f);

    // Back to normal speed first, so the 1 expected after the reload is the speed the game had
    // before the panel paused it.
    harness.GetScene().SetTimeScale(1.0f);
    TapGear();
    ASSERT_TRUE(Panel().IsOpen());
    harness.GetScene().RequestReload();
    harness.AdvanceFrames(2);
    // Panel() searches the scene's roots on every call, so this asks the rebuilt panel and not the
    // one that was open.
    EXPECT_FALSE(Panel().IsOpen());
    EXPECT_EQ(harness.GetScene().GetTime().timeScale, 1.0f);
}

TEST_F(SettingsScene, ATappedToggleIsSavedAndReadBackAtTheNextStart) {
    Load();
    TapGear();
    TapControl("shakeToggle");
    TapControl("musicDown");
    TapControl("musicDown");
    TapControl("frameRate.none");
    TapControl("language.ja");
    EXPECT_FALSE(settings->Values().shake);
    const nlohmann::json file = ReadJson(SettingsFile());
    EXPECT_EQ(file["shake"], false) << "written on the change, before any save or quit";
    // Compared as an exact double: two steps of a tenth below full volume. A float 0.8 merely
    // widened to double would be about 0.80000001 and fail, so the file has to hold the short
    // decimal.
    EXPECT_EQ(file["musicVolume"], 0.8);
    // Choosing no frame rate cap is stored as 0.
    EXPECT_EQ(file["frameRateCap"], 0);
    EXPECT_EQ(file["language"], "ja");

    // The next start: new settings read from the same folder, and a new scene shows them. The
    // panel of the scene now holds the old settings until the reload replaces it.
    const std::unique_ptr<GameObjects::PlayerSettings> previous =
        std::exchange(settings, std::make_unique<GameObjects::PlayerSettings>());
    settings->Open(DataDir());
    EXPECT_FALSE(settings->Values().shake);
    EXPECT_FLOAT_EQ(settings->Values().musicVolume, 0.8f);
    // The fixture's builder calls settings.get() each time it runs, so the reload hands the new
    // object to the new panel.
    harness.GetScene().RequestReload();
    harness.AdvanceFrames(2);
    TapGear();
    EXPECT_EQ(Panel().shake.text->text, "Off");
    EXPECT_EQ(Panel().frameRates[3].image->color, Panel().colors.on) << "no cap is the chosen one";
}

TEST_F(SettingsScene, TheRumbleRowShowsOnlyWhileAGamepadIsConnected) {
    bool connected = false;
    // Starts at -1, a value no bool converts to, so a callback that never ran cannot pass for
    // "off".
    int rumble = -1;
    settings->gamepadConnected = [&connected] { return connected; };
    settings->onRumble = [&rumble](bool on) { rumble = on; };
    Load();
    TapGear();
    EXPECT_FALSE(Shown("rumbleToggle"));
    connected = true;
    // One frame is enough for the row to appear or vanish, so the panel has to ask
    // gamepadConnected again while it is open.
    harness.AdvanceFrames(1);
    ASSERT_TRUE(Shown("rumbleToggle"));
    TapControl("rumbleToggle");
    EXPECT_EQ(rumble, 0);
    EXPECT_FALSE(settings->Values().rumble);
    connected = false;
    harness.AdvanceFrames(1);
    EXPECT_FALSE(Shown("rumbleToggle"));
}

TEST_F(SettingsScene, SoundTogglesAndStepsReachTheAudioSettings) {
    Load();
    TapGear();
    TapControl("soundToggle");
    EXPECT_TRUE(engine::Audio::SoundMuted());
    EXPECT_EQ(Panel().sound.toggle.text->text, "Off");
    for (int i = 0; i < 3; ++i) TapControl("soundDown");
    EXPECT_FLOAT_EQ(engine::Audio::SoundVolume(), 0.7f);
    // The volume steps above were made while muted. Had they lifted the mute, this tap would mute
    // the sound again and the next check would fail.
    TapControl("soundToggle");
    EXPECT_FALSE(engine::Audio::SoundMuted());
    TapControl("musicToggle");
    EXPECT_TRUE(engine::Audio::MusicMuted());
    EXPECT_FALSE(ReadJson(SettingsFile())["musicOn"]);
}

}  // namespace
