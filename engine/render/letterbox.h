#pragma once
// Where the portrait game area sits in a window of any shape. The game is laid out for a 540 x 960
// phone screen: the area keeps that 9:16 shape, as large as the window allows, centred, and bars
// fill the rest. Everything inside the game (the camera, the UI canvases, Input) sees only the area,
// so a wide or very tall window never stretches the field or pushes a button out of sight.
//
// Sizes come in two units. Window points are what SDL's pointer events count, from the top left;
// drawable pixels are what GL draws, from the bottom left. On a 2x display a point is two pixels, and
// the area is laid out in pixels so that text and the field are drawn at the display's resolution.
//
//   const Letterbox box = Letterbox::Fit({1280, 720}, {2560, 1440});
//   box.area;                         // {875, 0, 810, 1440}: centred, full height
//   box.MapPointer(640, 360).pixels;  // the area's centre, in area pixels
#include "engine/math/vector.h"

namespace engine {

// A rectangle of drawable pixels, origin at the bottom left.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

struct Letterbox {
    static constexpr int DESIGN_WIDTH = 540;
    static constexpr int DESIGN_HEIGHT = 960;

    struct Size {
        int width = DESIGN_WIDTH;
        int height = DESIGN_HEIGHT;
        bool operator==(const Size&) const = default;
    };

    // A pointer position in the area: pixels from the area's bottom left, and whether it fell inside
    // the area (false: on a bar, with `pixels` clamped to the nearest edge of the area).
    struct Pointer {
        Vector2 pixels{};
        bool inside = false;
    };

    Size window;    // points
    Size drawable;  // pixels
    PixelRect area{0, 0, DESIGN_WIDTH, DESIGN_HEIGHT};

    // The largest 9:16 area that fits the drawable size, centred. A size of zero or less (a window
    // being minimised, a driver that reports nothing) is taken as one pixel, so the area is never empty.
    static Letterbox Fit(Size window, Size drawable);
    // The whole surface is the game area: offscreen and headless runs, which keep the size they asked for.
    static Letterbox Whole(Size size);

    // Pixels per point on each axis (2 on a 2x display).
    Vector2 PixelsPerPoint() const;
    // A pointer at window point (x, y), counted from the top left as SDL counts; the centre of the
    // point is taken, so the first and last rows map symmetrically.
    Pointer MapPointer(float x, float y) const;
    // Whether the area leaves bars on any side.
    bool HasBars() const { return area.width != drawable.width || area.height != drawable.height; }
};

}  // namespace engine
