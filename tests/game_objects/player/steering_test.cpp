// Keys and a gamepad's stick steer the baker as a drag of the same length would, and the joystick
// on the screen shows only while the finger steers. The real factory scene, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "game_objects/player/joystick.h"
#include "game_objects/player/player_move.h"
#include "support/factory_scene_harness.h"

namespace {

using engine::Input;
using engine::Vector2;
using engine::Vector3;
using testing_support::FactorySceneHarness;

constexpr Vector2 DRAG_ORIGIN{0.5f, 0.35f};
constexpr double WALK_SECONDS = 1.5;

struct SteeringCase {
    std::string name;
    // The drag in screen heights on both axes, as a fraction of the full-speed length.
    Vector2 dragFraction;
    // What the device does on the frame the drag reaches its length.
    std::function<void(Input&)> push;
};

Vector3 Flat(Vector3 v) { return {v.x, 0.0f, v.z}; }

// From the first playable frame of a fresh stage: an idle frame (the drag's press), then the frame
// the push begins, then the walk; the baker's travel on the ground.
Vector3 Travel(const std::function<void(FactorySceneHarness&)>& begin, const std::function<void(FactorySceneHarness&)>& end) {
    FactorySceneHarness h;
    h.StartStage(0);
    const Vector3 start = h.PlayerPosition();
    begin(h);
    h.AdvanceSeconds(WALK_SECONDS);
    const Vector3 travel = Flat(h.PlayerPosition() - start);
    end(h);
    return travel;
}

class DeviceSteering : public ::testing::TestWithParam<SteeringCase> {};

TEST_P(DeviceSteering, WalksAsTheDragOfTheSameLengthDoes) {
    const SteeringCase& c = GetParam();
    float reach = 0.0f;
    float aspect = 0.0f;
    const Vector3 byDrag = Travel(
        [&](FactorySceneHarness& h) {
            reach = h.GetPlayerMove().maxSwipeDistance;
            aspect = static_cast<float>(h.GetInput().ScreenHeight()) / static_cast<float>(h.GetInput().ScreenWidth());
            const Vector2 drag = c.dragFraction * reach;
            h.Hold(DRAG_ORIGIN, DRAG_ORIGIN + Vector2{drag.x * aspect, drag.y});
        },
        [](FactorySceneHarness& h) { h.Release(); });
    const Vector3 byDevice = Travel(
        [&](FactorySceneHarness& h) {
            h.AdvanceFrames(1);
            h.FrameWith(c.push);
        },
        [](FactorySceneHarness&) {});

    ASSERT_GT(byDrag.Magnitude(), 1.0f) << "the drag must walk somewhere for the comparison to mean anything";
    EXPECT_NEAR(byDevice.Magnitude(), byDrag.Magnitude(), 0.02f * byDrag.Magnitude())
        << "drag " << byDrag.x << "," << byDrag.z << " device " << byDevice.x << "," << byDevice.z;
    const float cosine = Vector3::Dot(byDevice.Normalized(), byDrag.Normalized());
    EXPECT_GT(cosine, std::cos(2.0f * 3.14159265f / 180.0f))
        << "drag " << byDrag.x << "," << byDrag.z << " device " << byDevice.x << "," << byDevice.z;
}

// A stick pushed to this raw length reads half a push past the dead zone.
const float HALF_RAW = engine::Gamepad::DEAD_ZONE + 0.5f * (1.0f - engine::Gamepad::DEAD_ZONE);
const float DIAGONAL = std::sqrt(0.5f);

const SteeringCase CASES[] = {
    {"UpArrowIsAFullDragUp", {0.0f, 1.0f}, [](Input& in) { in.KeyDown(engine::Key::Up); }},
    {"AIsAFullDragLeft", {-1.0f, 0.0f}, [](Input& in) { in.KeyDown(engine::Key::A); }},
    {"TwoKeysAreAFullDiagonalDrag",
     {DIAGONAL, -DIAGONAL},
     [](Input& in) {
         in.KeyDown(engine::Key::Down);
         in.KeyDown(engine::Key::D);
     }},
    {"AHalfPushedStickIsAHalfDrag",
     {0.5f, 0.0f},
     [](Input& in) {
         in.SetGamepadConnected(true);
         in.SetGamepadStick({HALF_RAW, 0.0f});
     }},
    {"AHalfPushedDiagonalStickIsAHalfDiagonalDrag",
     {-0.5f * DIAGONAL, 0.5f * DIAGONAL},
     [](Input& in) {
         in.SetGamepadConnected(true);
         in.SetGamepadStick({-HALF_RAW * DIAGONAL, HALF_RAW * DIAGONAL});
     }},
    {"AFullStickIsAFullDrag",
     {0.0f, -1.0f},
     [](Input& in) {
         in.SetGamepadConnected(true);
         in.SetGamepadStick({0.0f, -1.0f});
     }},
};

INSTANTIATE_TEST_SUITE_P(Devices, DeviceSteering, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return info.param.name; });

class JoystickWhileDevicesSteer : public ::testing::Test, public FactorySceneHarness {
protected:
    void SetUp() override { StartStage(0); }
    bool JoystickShows() {
        auto* joystick = GetScene().FindObjectOfType<GameObjects::Joystick>();
        return joystick && joystick->IsVisible();
    }
};

TEST_F(JoystickWhileDevicesSteer, HidesWhileKeysSteerAndComesBackWithTheNextTouch) {
    Hold(DRAG_ORIGIN, DRAG_ORIGIN + Vector2{0.0f, 0.1f});
    ASSERT_TRUE(JoystickShows());

    FrameWith([](Input& in) { in.KeyDown(engine::Key::Right); });
    EXPECT_FALSE(JoystickShows()) << "the ring would show a drag that does not steer";
    const Vector3 before = PlayerPosition();
    AdvanceSeconds(0.5);
    const Vector3 moved = PlayerPosition() - before;
    EXPECT_GT(Vector3::Dot(moved, GetMainCamera().transform().Right()), 0.5f) << "the key steers, not the held finger";

    FrameWith([](Input& in) { in.KeyUp(engine::Key::Right); });
    Release();
    EXPECT_FALSE(JoystickShows());
    Press(DRAG_ORIGIN);
    EXPECT_TRUE(JoystickShows()) << "a new touch takes steering back";
    Release();
}

TEST_F(JoystickWhileDevicesSteer, HidesWhileTheStickSteersAndUnpluggingStopsTheWalk) {
    FrameWith([](Input& in) {
        in.SetGamepadConnected(true);
        in.SetGamepadStick({0.0f, 1.0f});
    });
    AdvanceSeconds(0.5);
    EXPECT_FALSE(JoystickShows());
    EXPECT_GT(GetPlayerMove().GetMoveVector().Magnitude(), 0.0f);

    FrameWith([](Input& in) { in.SetGamepadConnected(false); });
    EXPECT_EQ(GetPlayerMove().GetMoveVector(), (Vector3{})) << "a pad pulled out mid-push must not walk on";
}

}  // namespace
