// SDL's side of the gamepad, with SDL's virtual controller standing in for a real one: hot plugging,
// the left stick's axes (y turned to point up) and the start button reach Input through the same
// events a real pad sends.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/input.h"
#include "engine/input/sdl_input.h"

namespace engine {
namespace {

class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no game controller subsystem: " << SDL_GetError();
        _started = true;
    }
    void TearDown() override {
        pads.Close(&input);
        for (int index : _attached) SDL_JoystickDetachVirtual(index);
        if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A virtual pad laid out as a standard controller; its device index.
    int Attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index >= 0) _attached.push_back(index);
        return index;
    }
    // Every event waiting, as the host's loop hands them on.
    void Pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) pads.Apply(event, input);
    }
    SDL_Joystick* Open(int index) { return SDL_JoystickOpen(index); }

    Input input;
    SdlGamepads pads;

private:
    std::vector<int> _attached;
    bool _started = false;
};

TEST_F(SdlGamepadsTest, APadPluggedInWhileRunningSteersWithItsLeftStickAndPausesWithStart) {
    const int index = Attach();
    ASSERT_GE(index, 0) << SDL_GetError();
    Pump();
    ASSERT_TRUE(input.GetGamepad().Connected());

    SDL_Joystick* joystick = Open(index);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away: up
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_EQ(input.ActiveDevice(), InputDevice::Gamepad);
    EXPECT_GT(input.DeviceSteering().x, 0.5f);
    EXPECT_GT(input.DeviceSteering().y, 0.5f) << "SDL's y grows downward; the stick pushed away steers up";

    input.BeginFrame();
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_GameControllerUpdate();
    Pump();
    EXPECT_TRUE(input.PausePressed());
    SDL_JoystickClose(joystick);
}

TEST_F(SdlGamepadsTest, UnpluggingTheOpenPadStopsItsSteeringAndTakesTheNextOne) {
    const int first = Attach();
    ASSERT_GE(first, 0) << SDL_GetError();
    Pump();
    SDL_Joystick* joystick = Open(first);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_GameControllerUpdate();
    Pump();
    ASSERT_EQ(input.ActiveDevice(), InputDevice::Gamepad);
    SDL_JoystickClose(joystick);

    const int second = Attach();
    ASSERT_GE(second, 0) << SDL_GetError();
    Pump();
    SDL_JoystickDetachVirtual(first);
    Pump();
    EXPECT_EQ(input.DeviceSteering(), (Vector2{})) << "a pulled-out pad must not walk on";
    EXPECT_TRUE(input.GetGamepad().Connected()) << "the pad still plugged in is taken";
}

}  // namespace
}  // namespace engine
