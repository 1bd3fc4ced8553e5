/*
 * Checks how SDL mouse events become pointer state in Input. Events are built by hand and passed
 * straight to ApplySdlEvent, so no window is opened. The first tests give no layout and use
 * Input's default screen; the later ones pass a letterbox, where window points are scaled to
 * pixels, shifted to the portrait area and flipped so that y grows upward.
 */
#include "engine/input/sdl_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Without a layout the whole of Input's screen is the area, one pixel per point.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlInput, TheLeftButtonDrivesThePointerWithRowsCountedFromTheBottom) {
    Input input;
    input.BeginFrame();
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 0), input);
    EXPECT_TRUE(input.RawDown());
    // A point stands for its centre, hence the halves: x is 10 + 0.5, and the top row 0 becomes
    // 960 - 0.5 = 959.5.
    EXPECT_EQ(input.MousePosition(), (Vector2{10.5f, 959.5f}));

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 539;
    motion.motion.y = 959;
    ApplySdlEvent(motion, input);
    EXPECT_EQ(input.MousePosition(), (Vector2{539.5f, 0.5f}));

    ApplySdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 480), input);
    EXPECT_TRUE(input.RawUp());
    EXPECT_FALSE(input.RawHeld());
    EXPECT_EQ(input.MousePosition(), (Vector2{100.5f, 479.5f}));  // released where the button came up
}

TEST(SdlInput, OtherButtonsAreIgnored) {
    Input input;
    input.BeginFrame();
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 10), input);
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 10), input);
    EXPECT_FALSE(input.RawDown());
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// A landscape window on a 2x display: 1280 x 720 points, 2560 x 1440 pixels, the portrait area
// 810 x 1440 pixels from pixel 875 on, so points 437.5 to 842.5 across.
struct LetterboxedPointer : ::testing::Test {
    // The window size in points comes first, then its size in pixels; their ratio gives the scale
    // of 2 used in the sums below.
    Letterbox layout = Letterbox::Fit({1280, 720}, {2560, 1440});
    Input input;
    void SetUp() override {
        // Input has to know the area's size, not the window's, or viewport positions would be
        // divided by the wrong width and height.
        input.SetScreenSize(layout.area.width, layout.area.height);
        input.BeginFrame();
    }
};

TEST_F(LetterboxedPointer, APressInTheAreaLandsInAreaPixelsAtTheDisplaysResolution) {
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360), input, layout);
    EXPECT_TRUE(input.RawDown());
    EXPECT_EQ(input.MousePosition(), (Vector2{406.0f, 719.0f}));  // (640.5 * 2 - 875, 1440 - 360.5 * 2)
    // The centre of a point lies slightly off the middle of the area: 406 / 810 is about 0.5012
    // and 719 / 1440 about 0.4993, hence the tolerance.
    EXPECT_NEAR(input.MouseViewportPosition().x, 0.5f, 0.002f);
    EXPECT_NEAR(input.MouseViewportPosition().y, 0.5f, 0.002f);
}

TEST_F(LetterboxedPointer, APressOnABarIsNoPressAndItsReleaseIsNoRelease) {
    // Point 100 lies at pixel 100.5 * 2 = 201, left of the area's start at 875.
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 360), input, layout);
    EXPECT_FALSE(input.RawDown());
    EXPECT_FALSE(input.RawHeld());
    // Released in the middle of the area, so it is ignored for want of a press and not because of
    // where it happened.
    ApplySdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 640, 360), input, layout);
    EXPECT_FALSE(input.RawUp());
}

TEST_F(LetterboxedPointer, ADragThatLeavesTheAreaIsClampedToItsEdgeAndEndsWhereverItIsReleased) {
    ApplySdlEvent(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 640, 360), input, layout);
    ApplySdlEvent(Motion(1200, 10), input, layout);  // over the right bar, near the top
    EXPECT_TRUE(input.RawHeld());
    // Across, 1200.5 * 2 - 875 = 1526 is clamped to the width, 810. Upward, 1440 - 10.5 * 2 = 1419
    // is inside and stays as it is, so each axis is clamped on its own.
    EXPECT_EQ(input.MousePosition(), (Vector2{810.0f, 1419.0f}));
    ApplySdlEvent(Motion(5, 719), input, layout);  // the left bar's bottom
    EXPECT_EQ(input.MousePosition(), (Vector2{0.0f, 1.0f}));
    ApplySdlEvent(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1279, 0), input, layout);
    EXPECT_TRUE(input.RawUp());
    EXPECT_FALSE(input.RawHeld());
    // A release over a bar still ends a press that began in the area, at the clamped place: 1684
    // becomes 810, and 1440 - 0.5 * 2 = 1439.
    EXPECT_EQ(input.MousePosition(), (Vector2{810.0f, 1439.0f}));
}

}  // namespace
}  // namespace engine
