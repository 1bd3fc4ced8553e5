// Keys and the gamepad: steering pushes, the dead zone, which device steers, and rumble requests.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace engine {
namespace {

// Rescaling and square roots leave rounding in the last digits, so pushes are compared within this
// distance rather than exactly.
constexpr float EPS = 1e-5f;

struct StickCase {
    Vector2 raw;
    Vector2 expected;
};

TEST(GamepadStick, TheDeadZoneIsRadialAndTheRestIsRescaledToAFullPush) {
    // Halfway between the edge of the dead zone and a full push, so rescaling must give (half -
    // DEAD_ZONE) / (1 - DEAD_ZONE) = 0.5. It follows the constant if that is retuned, but the
    // fixed case (0.15, -0.1) below, about 0.18 long, still needs a dead zone at least that wide.
    const float half = Gamepad::DEAD_ZONE + 0.5f * (1.0f - Gamepad::DEAD_ZONE);
    // About 0.7071, each component of a diagonal of length 1. The raw corner (1, 1) is 1.414 long
    // and has to come back as (d, d).
    const float d = std::sqrt(0.5f);
    const StickCase cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.15f, -0.1f}, {0.0f, 0.0f}},                // rests inside the dead zone
        {{Gamepad::DEAD_ZONE, 0.0f}, {0.0f, 0.0f}},    // its edge reads still
        {{half, 0.0f}, {0.5f, 0.0f}},                   // half the travel past it: half a push
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{half * d, half * d}, {0.5f * d, 0.5f * d}},   // a diagonal keeps its direction
        {{1.0f, 1.0f}, {d, d}},                         // a square pad's corner is no faster
        {{std::nanf(""), 1.0f}, {0.0f, 1.0f}},          // a broken axis reads centred
    };
    for (const StickCase& c : cases) {
        // A new pad for each case, so that no case can pass on a push left over from the one
        // before.
        Gamepad pad;
        pad.SetConnected(true);
        pad.SetStick(c.raw);
        EXPECT_NEAR(pad.Stick().x, c.expected.x, EPS) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(pad.Stick().y, c.expected.y, EPS) << c.raw.x << "," << c.raw.y;
    }
}

TEST(GamepadStick, UnpluggingReleasesTheStickAndTheButtons) {
    Gamepad pad;
    pad.SetConnected(true);
    pad.SetStick({1.0f, 0.0f});
    pad.ButtonDown(GamepadButton::Start);
    pad.SetConnected(false);
    // Plugging in again before reading shows that the state was really cleared, not just hidden
    // while no pad was connected.
    pad.SetConnected(true);
    EXPECT_EQ(pad.Stick(), (Vector2{}));
    EXPECT_FALSE(pad.GetButton(GamepadButton::Start));
}

TEST(GamepadRumble, PlaysOnlyWhenOnAndConnectedAndMergesWhatWaits) {
    Gamepad pad;
    pad.Rumble(0.5f, 0.1f);
    EXPECT_FALSE(pad.TakeRumble()) << "no pad is connected";
    pad.SetConnected(true);
    pad.SetRumbleEnabled(false);
    pad.Rumble(0.5f, 0.1f);
    EXPECT_FALSE(pad.TakeRumble()) << "rumble is switched off";
    // Refused requests are not counted, so the 2 expected at the end stands for the two accepted
    // ones alone.
    EXPECT_EQ(pad.RumbleCount(), 0);

    pad.SetRumbleEnabled(true);
    pad.Rumble(0.8f, 0.1f);
    // Waiting requests merge by taking the larger of each value separately: (0.8, 0.1) and (0.3,
    // 0.4) become strength 0.8 for 0.4 seconds, a pair that neither call asked for.
    pad.Rumble(0.3f, 0.4f);
    const auto request = pad.TakeRumble();
    // Stops the test here if nothing waits, because the next lines dereference the result.
    ASSERT_TRUE(request);
    EXPECT_FLOAT_EQ(request->strength, 0.8f);
    EXPECT_FLOAT_EQ(request->seconds, 0.4f);
    EXPECT_FALSE(pad.TakeRumble()) << "a request plays once";
    // The count goes by accepted calls, not by what is played: two requests merged into one still
    // make 2.
    EXPECT_EQ(pad.RumbleCount(), 2);
}

// Drives an Input directly, with no scene around it. State such as held keys, the pad's connection
// and the active device carries over from one Frame call to the next within a test.
struct DeviceTest : ::testing::Test {
    Input input;
    // One host frame's events.
    void Frame(const std::function<void(Input&)>& events) {
        // Edges are cleared before the new events arrive, so what a test reads after Frame returns
        // belongs to that frame alone.
        input.BeginFrame();
        events(input);
    }
};

TEST_F(DeviceTest, KeysPushAFullLengthIncludingDiagonalsAndOpposingKeysCancel) {
    struct KeyCase {
        std::vector<Key> held;
        Vector2 expected;
    };
    const float d = std::sqrt(0.5f);
    const KeyCase cases[] = {
        {{Key::Up}, {0, 1}},
        {{Key::S}, {0, -1}},
        {{Key::Left}, {-1, 0}},
        {{Key::D}, {1, 0}},
        {{Key::Up, Key::Right}, {d, d}},
        {{Key::A, Key::S}, {-d, -d}},
        {{Key::W, Key::Up}, {0, 1}},  // the arrow and its letter are one direction
        {{Key::Left, Key::Right}, {0, 0}},
    };
    for (const KeyCase& c : cases) {
        // Keys held in one case must not leak into the next, so the fixture's own input is left
        // alone here. No BeginFrame is needed, as only held keys are read and no edges.
        Input fresh;
        for (Key k : c.held) fresh.KeyDown(k);
        // This holds for Left and Right together too: their push cancels to zero, yet pressing
        // them still makes the keyboard the active device.
        EXPECT_EQ(fresh.ActiveDevice(), InputDevice::Keyboard);
        EXPECT_NEAR(fresh.DeviceSteering().x, c.expected.x, EPS);
        EXPECT_NEAR(fresh.DeviceSteering().y, c.expected.y, EPS);
    }
}

TEST_F(DeviceTest, TheLastDeviceUsedSteersAndAFingerTakesItBack) {
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer);
    // Up is not released anywhere in this test, so a key stays held during all the hand-overs that
    // follow.
    Frame([](Input& in) { in.KeyDown(Key::Up); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Keyboard);
    Frame([](Input& in) { in.PointerMove({10, 10}); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Keyboard) << "a mouse passing over the window does not steer";
    Frame([](Input& in) { in.PointerDown({10, 10}); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer);
    EXPECT_EQ(input.DeviceSteering(), (Vector2{})) << "the keys' push is not the pointer's";

    Frame([](Input& in) {
        in.SetGamepadConnected(true);
        // About 0.14 long, so connecting the pad and reporting this stick position must both leave
        // steering with the pointer.
        in.SetGamepadStick({0.1f, 0.1f});
    });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer) << "a stick resting in its dead zone does not steer";
    Frame([](Input& in) { in.SetGamepadStick({0.0f, 1.0f}); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Gamepad);
    EXPECT_EQ(input.DeviceSteering(), (Vector2{0.0f, 1.0f}));
    // Unlike the earlier move, this one comes while the pointer is down from the press at (10,
    // 10), and that is what lets it take steering back from the pad.
    Frame([](Input& in) { in.PointerMove({40, 40}); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer) << "a held finger that moves steers again";
    Frame([](Input& in) { in.KeyDown(Key::Escape); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer) << "Escape steers nothing";

    // The pad has to be steering again first, or unplugging it would have nothing to hand back.
    // Steering then goes to the pointer, not to the keyboard, although Up is still held.
    Frame([](Input& in) { in.SetGamepadStick({1.0f, 0.0f}); });
    Frame([](Input& in) { in.SetGamepadConnected(false); });
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer) << "an unplugged pad hands steering back";
    EXPECT_EQ(input.DeviceSteering(), (Vector2{}));
}

TEST_F(DeviceTest, PauseIsAnEdgeOfEscapeOrStartAndAHeldKeyIsNoNewPress) {
    Frame([](Input& in) { in.KeyDown(Key::Escape); });
    EXPECT_TRUE(input.PausePressed());
    Frame([](Input& in) { in.KeyDown(Key::Escape); });  // a repeat
    EXPECT_FALSE(input.PausePressed());
    Frame([](Input& in) { in.KeyUp(Key::Escape); });
    // A button pressed with no pad connected is dropped, not remembered: the same press must still
    // count as new once the pad is there.
    Frame([](Input& in) { in.GamepadButtonDown(GamepadButton::Start); });
    EXPECT_FALSE(input.PausePressed()) << "no pad is connected";
    Frame([](Input& in) {
        // The connection has to come before the button within the frame, since a button without a
        // pad is ignored.
        in.SetGamepadConnected(true);
        in.GamepadButtonDown(GamepadButton::Start);
    });
    EXPECT_TRUE(input.PausePressed());
    // Start alone makes the pad the active device, with no push on the stick.
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Gamepad);
    // A frame without events: Start is still held, but its edge belonged to the frame before.
    Frame([](Input&) {});
    EXPECT_FALSE(input.PausePressed());
}

TEST_F(DeviceTest, LosingFocusReleasesKeysWhoseReleaseGoesElsewhere) {
    Frame([](Input& in) {
        in.KeyDown(Key::Up);
        in.SetGamepadConnected(true);
        in.SetGamepadStick({0.0f, -1.0f});
    });
    // Called between frames with both a key and the stick pushed, so the zero steering below must
    // hold whichever of the two devices is active.
    input.ReleaseDevices();
    EXPECT_FALSE(input.GetKey(Key::Up));
    EXPECT_EQ(input.DeviceSteering(), (Vector2{}));
    EXPECT_TRUE(input.GetGamepad().Connected()) << "the pad itself stays plugged in";
}

TEST(DeviceNames, ToolsNameKeysAndButtonsInLowerCase) {
    EXPECT_EQ(KeyNamed("escape"), Key::Escape);
    EXPECT_EQ(KeyNamed("w"), Key::W);
    // Names match by exact case, and an unknown or empty name gives an empty result rather than
    // some default key.
    EXPECT_FALSE(KeyNamed("W"));
    EXPECT_FALSE(KeyNamed(""));
    EXPECT_EQ(GamepadButtonNamed("start"), GamepadButton::Start);
    EXPECT_FALSE(GamepadButtonNamed("select"));
    // Every key has a name that reads back as that key, so a written script plays the same keys.
    for (int i = 0; i < static_cast<int>(Key::COUNT); ++i) {
        const Key key = static_cast<Key>(i);
        // An empty result never equals a key, so a key added before COUNT without a name fails
        // here.
        EXPECT_EQ(KeyNamed(NameOf(key)), key) << "key " << i << " named '" << NameOf(key) << "'";
    }
    EXPECT_EQ(NameOf(Key::COUNT), "");
}

// Fills in the scancode but not the keycode, so the tests below pass only if keys are told apart
// by their place on the board, whatever the layout prints on them.
SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SdlKeys, ArrowsWasdAndEscapeArriveByTheirPlaceOnTheKeyboard) {
    struct Case {
        SDL_Scancode scancode;
        Key key;
    };
    const Case cases[] = {{SDL_SCANCODE_UP, Key::Up},     {SDL_SCANCODE_DOWN, Key::Down}, {SDL_SCANCODE_LEFT, Key::Left},
                          {SDL_SCANCODE_RIGHT, Key::Right}, {SDL_SCANCODE_W, Key::W},     {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_S, Key::S},       {SDL_SCANCODE_D, Key::D},       {SDL_SCANCODE_ESCAPE, Key::Escape}};
    for (const Case& c : cases) {
        Input input;
        input.BeginFrame();
        ApplySdlEvent(KeyEvent(SDL_KEYDOWN, c.scancode), input);
        EXPECT_TRUE(input.GetKeyDown(c.key)) << SDL_GetScancodeName(c.scancode);
        ApplySdlEvent(KeyEvent(SDL_KEYUP, c.scancode), input);
        EXPECT_FALSE(input.GetKey(c.key)) << SDL_GetScancodeName(c.scancode);
    }
    // A new Input starts with the pointer active, so finding it still there shows that Q did not
    // count as use of the keyboard.
    Input input;
    ApplySdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q), input);
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Pointer) << "other keys are ignored";
}

TEST(SdlKeys, ARepeatedKeyDownIsNoNewPress) {
    Input input;
    input.BeginFrame();
    // The repeat flag is set on the very first event this Input sees, so the press must be refused
    // because of the flag and not because Escape is already held.
    ApplySdlEvent(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, true), input);
    EXPECT_FALSE(input.PausePressed()) << "a repeat arriving alone (the first down went elsewhere)";
}

}  // namespace
}  // namespace engine
