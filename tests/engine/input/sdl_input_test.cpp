#include "engine/input/sdl_input.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Without a window (no video subsystem) window coordinates are taken as drawable pixels.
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

}  // namespace
}  // namespace engine
