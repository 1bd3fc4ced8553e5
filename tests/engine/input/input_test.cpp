/*
 * Checks what game code reads from Input after a host frame has fed it pointer events. Each test
 * passes a frame's events to HostFrame, which clears the old edges, applies the events and runs
 * the scene, and then looks at the results. The same press is read in three ways: as mouse button
 * 0, as a single touch, and as raw state that still shows presses the UI has taken.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/input/host_frame.h"

namespace engine {
namespace {

using testing::HostFrame;

struct InputTest : ::testing::Test {
    Scene scene;
    Input& input = scene.AddSystem<Input>();

    void SetUp() override { scene.Load(); }
    // Called without events, it passes an empty function, which HostFrame skips: a frame in which
    // nothing new happens.
    void Frame(const std::function<void(Input&)>& events = {}) { HostFrame(scene, input, events); }
};

TEST_F(InputTest, DefaultsToAPortraitPhoneScreen) {
    EXPECT_EQ(input.ScreenWidth(), 540);
    EXPECT_EQ(input.ScreenHeight(), 960);
}

TEST_F(InputTest, PressHoldReleaseShowEachEdgeOnItsOwnFrame) {
    Frame([](Input& in) { in.PointerDown({100, 200}); });
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);

    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);

    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    // The touch outlasts the release by one frame so that its Ended phase can be seen. On the next
    // frame the count drops to 0.
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);

    Frame();
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputTest, DownAndUpInOneFrameStillReadAsAPressAndARelease) {
    Frame([](Input& in) {
        in.PointerDown({10, 10});
        in.PointerUp();
    });
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    // Both edges survive within the one frame although the button is no longer held at its end, so
    // a quick tap is not lost at a low frame rate.
    EXPECT_TRUE(input.RawDown());
    EXPECT_TRUE(input.RawUp());
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);  // a tap, never a drag

    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

TEST_F(InputTest, DragReportsPixelsAndViewportUnits) {
    Frame([](Input& in) { in.PointerDown({270, 480}); });
    // Viewport units are pixels divided by the screen size: 270 / 540 = 0.5 across and 480 / 960 =
    // 0.5 up.
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().x, 0.5f);
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().y, 0.5f);

    Frame([](Input& in) { in.PointerMove({135, 720}); });
    EXPECT_EQ(input.MousePosition(), (Vector2{135, 720}));
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().x, 0.25f);
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().y, 0.75f);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).position, (Vector2{135, 720}));

    // The pointer keeps its pixel position when the screen changes and only the divisor differs:
    // 135 / 1080 = 0.125.
    input.SetScreenSize(1080, 1920);
    EXPECT_FLOAT_EQ(input.MouseViewportPosition().x, 0.125f);
}

TEST_F(InputTest, OnlyButtonZeroExists) {
    Frame([](Input& in) { in.PointerDown({1, 1}); });
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButton(2));
    // Asking for a touch that does not exist yields one marked Canceled.
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, APressTheUiTakesIsHiddenFromTheGameUntilReleased) {
    // Claims presses left of x = 100. Who owns a press is settled where it goes down and holds
    // until its release, so (50, 50) stays the UI's even after moving to x = 300.
    input.SetPressFilter([](Vector2 p) { return p.x < 100; });

    Frame([](Input& in) { in.PointerDown({50, 50}); });
    EXPECT_TRUE(input.PressTakenByUi());
    EXPECT_TRUE(input.RawDown());
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.TouchCount(), 0);

    // Dragging off the UI does not hand the press to the game.
    Frame([](Input& in) { in.PointerMove({300, 50}); });
    EXPECT_TRUE(input.RawHeld());
    EXPECT_FALSE(input.GetMouseButton(0));

    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_TRUE(input.RawUp());
    EXPECT_FALSE(input.GetMouseButtonUp(0));

    // The next press, away from the UI, is the game's.
    Frame([](Input& in) { in.PointerDown({300, 50}); });
    EXPECT_FALSE(input.PressTakenByUi());
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputTest, AReleaseWithoutAPressIsIgnored) {
    // Nothing was pressed before, so there is no press to end and not even the raw release edge
    // may appear.
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_FALSE(input.RawUp());
    EXPECT_FALSE(input.GetMouseButtonUp(0));
}

}  // namespace
}  // namespace engine
