// The pause panel and the pause on focus loss, in the real factory scene (headless), driven by
// injected keys, pad buttons, pointer taps and window events.
#include "game_objects/hud/pause_panel.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/run_state.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/platform/host.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "game_objects/hud/game_start_panel.h"
#include "game_objects/hud/make_pizza_panel.h"
#include "game_objects/player/player.h"
#include "store/permanent_store.h"
#include "support/factory_scene_fixture.h"

namespace {

using engine::Input;
using engine::Key;
using engine::Vector3;

// Pauses the running game in two ways and checks what stands still and what comes back. The cases
// on the pause panel inject keys, buttons and taps through the fixture's frames, then read game
// time, the baker's position and the music's level. The focus cases pass window events to a host
// that must first be initialised with the same scene. Under the panel frames go on running with
// game time stopped; after a focus loss the host's steps leave even unscaled time where it was.
class PauseTest : public testing_support::FactorySceneFixture {
protected:
    // Looked up on every call and dereferenced unchecked, also while the panel is closed, so the
    // component has to be findable in that state too.
    GameObjects::PausePanel& Pause() { return *GetScene().FindObjectOfType<GameObjects::PausePanel>(); }
    // Down and up go into separate frames, so the key is released again before the next call and
    // each call counts as a new press.
    void PressEscape() {
        FrameWith([](Input& in) { in.KeyDown(Key::Escape); });
        FrameWith([](Input& in) { in.KeyUp(Key::Escape); });
    }
    void TapButton(const engine::Ref<engine::Button>& button) {
        // A failed assertion here leaves only this helper; the calling test goes on without the
        // tap having been made.
        ASSERT_TRUE(button && button->gameObject().ActiveInHierarchy());
        Tap(ViewportOf(button->gameObject()));
    }
};

TEST_F(PauseTest, EscapeStopsGameTimeAndTheBakerUntilItIsPressedAgain) {
    StartStage(0);
    // No release is ever injected, so the arrow stays held through the pause and after it.
    FrameWith([](Input& in) { in.KeyDown(Key::Up); });
    AdvanceSeconds(0.3);
    PressEscape();
    ASSERT_TRUE(Pause().IsOpen());
    // Dumps the state anew on each call, so the same lambda serves the checks before and after
    // resuming.
    const auto pauseState = [&] { return app::DumpRunState(GetScene())["pause"]; };
    EXPECT_EQ(pauseState()["musicDucked"], true);
    EXPECT_FLOAT_EQ(pauseState()["musicLevel"].get<float>(), engine::Audio::DUCKED_LEVEL);

    const double time = GetScene().GetTime().time;
    const Vector3 at = PlayerPosition();
    AdvanceSeconds(2.0);  // the arrow is still held
    // Exact equality is meant: time that is stopped adds nothing at all, not merely little, over
    // the two seconds of frames.
    EXPECT_EQ(GetScene().GetTime().time, time) << "game time ran under the pause panel";
    EXPECT_EQ(PlayerPosition(), at) << "the baker walked under the pause panel";

    PressEscape();
    EXPECT_FALSE(Pause().IsOpen());
    EXPECT_EQ(pauseState()["musicDucked"], false);
    EXPECT_FLOAT_EQ(pauseState()["musicLevel"].get<float>(), 1.0f);
    EXPECT_EQ(GetScene().GetTime().timeScale, 1.0f);
    AdvanceSeconds(0.5);
    EXPECT_GT(GetScene().GetTime().time, time);
    // No new key press was injected after the pause, so this distance can only come from the arrow
    // held since before it.
    EXPECT_GT((PlayerPosition() - at).Magnitude(), 0.5f) << "the held arrow walks again once the game resumes";
}

TEST_F(PauseTest, TheGamepadsStartButtonOpensAndClosesItToo) {
    StartStage(0);
    FrameWith([](Input& in) {
        in.SetGamepadConnected(true);
        in.GamepadButtonDown(engine::GamepadButton::Start);
    });
    EXPECT_TRUE(Pause().IsOpen());
    // The button has to come up in between, so that the second press is a new one and not the
    // first still held.
    FrameWith([](Input& in) { in.GamepadButtonUp(engine::GamepadButton::Start); });
    FrameWith([](Input& in) { in.GamepadButtonDown(engine::GamepadButton::Start); });
    EXPECT_FALSE(Pause().IsOpen());
}

TEST_F(PauseTest, ResumeClosesItAndSettingsShowsOnlyWhenSomethingOpensThem) {
    StartStage(0);
    PressEscape();
    ASSERT_TRUE(Pause().IsOpen());
    // Nothing is assigned to onSettings yet, and that is what keeps the button hidden.
    EXPECT_FALSE(Pause().settingsButton->gameObject().ActiveInHierarchy())
        << "a Settings button that opens nothing would be a dead end";
    TapButton(Pause().resumeButton);
    EXPECT_FALSE(Pause().IsOpen());

    int opened = 0;
    // Set while the panel is closed; the next opening then shows the button. The handler captures
    // a local by reference, so it may run only while this test's body does.
    Pause().onSettings = [&opened] { ++opened; };
    PressEscape();
    TapButton(Pause().settingsButton);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(Pause().IsOpen()) << "the settings open over the pause; the game stays paused";

    // Over the pause, the settings let the music be heard whole, so its volume is chosen by ear.
    bool settingsShown = true;
    // The panel asks this function again as frames run, so flipping the flag changes the ducking
    // by the next frame, in both directions, with the panel open throughout.
    Pause().covered = [&settingsShown] { return settingsShown; };
    AdvanceFrames(1);
    EXPECT_FALSE(engine::Audio::MusicDucked());
    settingsShown = false;
    AdvanceFrames(1);
    EXPECT_TRUE(engine::Audio::MusicDucked());
}

TEST_F(PauseTest, ATapUnderThePanelStartsNoWalk) {
    StartStage(0);
    PressEscape();
    Hold({0.2f, 0.1f}, {0.2f, 0.2f});
    // Checked before the release, while the pointer is still down, since after it no drag would be
    // expected anyway.
    EXPECT_FALSE(GetPlayerMove().IsDragging());
    Release();
}

TEST_F(PauseTest, OpensInTheKitchenButNotOverTheStartPanel) {
    LoadAtStage(0);
    AdvanceSeconds(2.0);
    ASSERT_TRUE(GetGame().gameStartPanel->IsOpen());
    PressEscape();
    EXPECT_FALSE(Pause().IsOpen()) << "the start panel already waits for the player";
    // The tap dismisses the start panel. The same key then opens the pause, which shows that it
    // was the start panel that held it back and not a dead key.
    Tap({0.5f, 0.5f});
    PressEscape();
    EXPECT_TRUE(Pause().IsOpen());
}

TEST_F(PauseTest, TheKitchenStandsStillWhilePaused) {
    // Stage index 1 opens on the kitchen, where index 0 goes straight to the start panel.
    LoadAtStage(1);
    AdvanceSeconds(2.0);
    ASSERT_TRUE(GetGame().makePizzaPanel->IsOpen());
    PressEscape();
    ASSERT_TRUE(Pause().IsOpen());
    const double time = GetScene().GetTime().time;
    AdvanceSeconds(1.0);
    EXPECT_EQ(GetScene().GetTime().time, time);
    PressEscape();
    EXPECT_FALSE(Pause().IsOpen());
}

// The host's side: a window losing focus pauses the application; the save is on disk at once and
// no game time passes until the window has the focus again.
class FocusTest : public testing_support::FactorySceneFixture {
protected:
    static SDL_Event WindowEvent(Uint8 what) {
        // Zeroed first, so the fields not set here, such as the window's id, are 0.
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    static nlohmann::json SavedProgress(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The save is JSON within JSON: the file is an object whose "PermanentStore" entry is a
        // string that must be parsed again. Parsing without exceptions gives a discarded value on
        // bad text. A missing file, a broken one or an absent entry thus ends as null, while a
        // broken inner text ends as discarded, so callers test for both.
        const auto prefs = nlohmann::json::parse(text.str(), nullptr, false);
        if (prefs.is_discarded() || !prefs.contains("PermanentStore")) return nullptr;
        return nlohmann::json::parse(prefs["PermanentStore"].get<std::string>(), nullptr, false);
    }
};

TEST_F(FocusTest, LosingFocusSavesToDiskAtOnceAndStopsTimeUntilItComesBack) {
    engine::Host host({.mode = engine::HostMode::Headless});
    ASSERT_TRUE(host.Init(GetScene()));
    StartStage(0);
    // Progress made since the last save: carried wheat.
    auto* player = GetPlayer().GetComponent<GameObjects::Player>();
    ASSERT_TRUE(player->AddWheat(3));
    // Gives the added wheat time to reach the store, whose in-memory count is the value expected
    // on disk.
    AdvanceSeconds(1.0);
    const int carried = Store::PermanentStore::Instance().player.stock.wheat;
    ASSERT_GT(carried, 0);

    host.HandleEvent(GetScene(), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(host.ApplicationPaused());
    // Read right after the event, with no frame or explicit save in between, so the writing must
    // have happened inside HandleEvent.
    const nlohmann::json saved = SavedProgress(engine::PlayerPrefs::FilePath());
    ASSERT_FALSE(saved.is_null() || saved.is_discarded()) << "nothing readable on disk";
    EXPECT_EQ(saved["player"]["stock"]["wheat"], carried) << saved.dump();

    const double time = GetScene().GetTime().time;
    const double unscaled = GetScene().GetTime().unscaledTime;
    // A paused host must still report true from each step, as false would fail the test here.
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(host.Step(GetScene()));
    EXPECT_EQ(GetScene().GetTime().time, time) << "the game ran on behind another window";
    // Unscaled time stands still as well, so the scene's clock is not merely scaled to zero.
    EXPECT_EQ(GetScene().GetTime().unscaledTime, unscaled);

    host.HandleEvent(GetScene(), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(host.ApplicationPaused());
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(host.Step(GetScene()));
    EXPECT_GT(GetScene().GetTime().time, time);
}

TEST_F(FocusTest, KeysHeldWhenFocusGoesDoNotSteerAfterItComesBack) {
    engine::Host host({.mode = engine::HostMode::Headless});
    ASSERT_TRUE(host.Init(GetScene()));
    StartStage(0);
    FrameWith([](Input& in) { in.KeyDown(Key::Left); });
    // The key is still down as far as the input knows, and no release is injected before the focus
    // returns, so the host's handling of these events has to let go of it.
    host.HandleEvent(GetScene(), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    // The key's release went to the other window.
    host.HandleEvent(GetScene(), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    AdvanceSeconds(0.5);
    // Half a second of frames would show any leftover steering. This is the opposite of the pause
    // panel, where a key held throughout walks on after resuming.
    EXPECT_EQ(GetPlayerMove().GetMoveVector(), (Vector3{}));
}

}  // namespace
