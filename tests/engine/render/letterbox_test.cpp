/*
 * Checks how a window of any shape gets a centred 9:16 area to draw in, and how a pointer given in
 * window points from the top left becomes pixels of that area counted from the bottom left. One
 * table of window shapes feeds three parameterised tests: the area itself, points on its centre
 * and corners, and points on the bars. Two helpers make the round trip from a drawable pixel to a
 * window point and on to a viewport fraction. Separate tests cover empty sizes and an area that
 * fills its target whatever its shape.
 */
#include "engine/render/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace engine {
namespace {

struct LetterboxCase {
    // Also becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    Letterbox::Size window;    // points
    Letterbox::Size drawable;  // pixels
    PixelRect area;            // expected, pixels from the bottom left
};

// GoogleTest prints a failing parameter through this; without it the message would show the
// struct's raw bytes.
std::ostream& operator<<(std::ostream& out, const LetterboxCase& c) { return out << c.name; }

class LetterboxTest : public ::testing::TestWithParam<LetterboxCase> {
protected:
    // The window point whose centre lands on drawable pixel (px, py) counted from the bottom left.
    static Vector2 PointAt(const Letterbox& box, float px, float py) {
        const Vector2 scale = box.PixelsPerPoint();
        // Undoes MapPointer's conversion. y is flipped because window points count downwards, and
        // the half point is taken off because the pointer stands for the middle of its point. On a
        // 1080 x 1920 drawable at 2 pixels a point, pixel y = 960 gives 960 / 2 - 0.5 = 479.5.
        return {px / scale.x - 0.5f, (static_cast<float>(box.drawable.height) - py) / scale.y - 0.5f};
    }
    static Vector2 Viewport(const Letterbox& box, Vector2 point) {
        const Letterbox::Pointer p = box.MapPointer(point.x, point.y);
        // The mapped pixels are relative to the area's own corner, so dividing by its size gives 0
        // to 1 with the bars left out.
        return {p.pixels.x / static_cast<float>(box.area.width), p.pixels.y / static_cast<float>(box.area.height)};
    }
};

// The limiting side fills the drawable and the other is rounded to the nearest pixel: Landscape is
// 720 * 9 / 16 = 405 wide, VeryWide turns 112.5 into 113. An odd leftover is halved downwards, so
// (1280 - 405) / 2 starts at 437.
const LetterboxCase LETTERBOX_CASES[] = {
    {"DesignSize", {540, 960}, {540, 960}, {0, 0, 540, 960}},
    {"DesignSizeOnA2xDisplay", {540, 960}, {1080, 1920}, {0, 0, 1080, 1920}},
    {"Landscape", {1280, 720}, {1280, 720}, {437, 0, 405, 720}},
    {"LandscapeOnA2xDisplay", {1280, 720}, {2560, 1440}, {875, 0, 810, 1440}},
    {"Square", {800, 800}, {800, 800}, {175, 0, 450, 800}},
    {"VeryTall", {400, 1600}, {400, 1600}, {0, 444, 400, 711}},
    {"VeryTallOnA2xDisplay", {400, 1600}, {800, 3200}, {0, 889, 800, 1422}},
    {"VeryWide", {3000, 200}, {3000, 200}, {1443, 0, 113, 200}},
    {"OddPixelsOnA15xDisplay", {541, 961}, {812, 1442}, {0, 0, 811, 1442}},
};

TEST_P(LetterboxTest, TheAreaIsTheLargestCentredPortraitRectangleThatFits) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.window, c.drawable);
    EXPECT_EQ(box.area, c.area);
    EXPECT_LE(box.area.x + box.area.width, c.drawable.width);
    EXPECT_LE(box.area.y + box.area.height, c.drawable.height);
    // 9:16 to within the pixel that rounding costs.
    EXPECT_NEAR(static_cast<double>(box.area.width) * Letterbox::DESIGN_HEIGHT / Letterbox::DESIGN_WIDTH,
                box.area.height, 1.0 * Letterbox::DESIGN_HEIGHT / Letterbox::DESIGN_WIDTH);
    // Centred: the bars on either side differ by a pixel at most.
    EXPECT_LE(std::abs((c.drawable.width - box.area.x - box.area.width) - box.area.x), 1);
    EXPECT_LE(std::abs((c.drawable.height - box.area.y - box.area.height) - box.area.y), 1);
    // A single spare pixel already counts as a bar, as in the 811 of 812 pixels of the last case.
    EXPECT_EQ(box.HasBars(), box.area.width != c.drawable.width || box.area.height != c.drawable.height);
}

TEST_P(LetterboxTest, ThePointerAtTheAreasCentreAndCornersMapsToTheViewportsCentreAndCorners) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.window, c.drawable);
    const PixelRect& a = box.area;
    // Half a point of rounding, in viewport units, on each axis.
    const Vector2 scale = box.PixelsPerPoint();
    const float tolX = scale.x / static_cast<float>(a.width) + 1e-4f;
    const float tolY = scale.y / static_cast<float>(a.height) + 1e-4f;
    struct Spot {
        float px, py;   // drawable pixels
        float vx, vy;   // expected viewport position
    };
    const Spot spots[] = {
        {a.x + a.width * 0.5f, a.y + a.height * 0.5f, 0.5f, 0.5f},
        {a.x + 0.0f, a.y + 0.0f, 0.0f, 0.0f},
        {a.x + a.width * 1.0f, a.y + 0.0f, 1.0f, 0.0f},
        {a.x + 0.0f, a.y + a.height * 1.0f, 0.0f, 1.0f},
        {a.x + a.width * 1.0f, a.y + a.height * 1.0f, 1.0f, 1.0f},
    };
    for (const Spot& s : spots) {
        const Vector2 v = Viewport(box, PointAt(box, s.px, s.py));
        EXPECT_NEAR(v.x, s.vx, tolX) << "at pixel " << s.px << ", " << s.py;
        EXPECT_NEAR(v.y, s.vy, tolY) << "at pixel " << s.px << ", " << s.py;
    }
    const Letterbox::Pointer centre = box.MapPointer(PointAt(box, a.x + a.width * 0.5f, a.y + a.height * 0.5f).x,
                                                     PointAt(box, a.x + a.width * 0.5f, a.y + a.height * 0.5f).y);
    // Only the centre is tested for being inside; a corner lies right on the border, where
    // rounding can put it on either side.
    EXPECT_TRUE(centre.inside);
}

TEST_P(LetterboxTest, APointerOnABarIsOutsideAndClampedToTheAreasNearestEdge) {
    const LetterboxCase& c = GetParam();
    const Letterbox box = Letterbox::Fit(c.window, c.drawable);
    const PixelRect& a = box.area;
    const float midX = a.x + a.width * 0.5f, midY = a.y + a.height * 0.5f;
    // A thinner bar may be narrower than one window point on a dense display, and the window's
    // outermost point need not lie on it then.
    if (a.x >= 2) {
        const Letterbox::Pointer left = box.MapPointer(0, PointAt(box, 0, midY).y);
        EXPECT_FALSE(left.inside);
        // Clamping yields the edge itself, so exact equality holds here.
        EXPECT_EQ(left.pixels.x, 0.0f);
        const Letterbox::Pointer right = box.MapPointer(static_cast<float>(c.window.width - 1), PointAt(box, 0, midY).y);
        EXPECT_FALSE(right.inside);
        EXPECT_EQ(right.pixels.x, static_cast<float>(a.width));
        // Only the axis that left the area is clamped; the other keeps its position.
        EXPECT_NEAR(right.pixels.y, a.height * 0.5f, box.PixelsPerPoint().y);
    }
    if (a.y >= 2) {
        const Letterbox::Pointer top = box.MapPointer(PointAt(box, midX, 0).x, 0);
        EXPECT_FALSE(top.inside);
        // Window y = 0 is the top, which is the area's full height when counted from the bottom.
        EXPECT_EQ(top.pixels.y, static_cast<float>(a.height));
        const Letterbox::Pointer bottom = box.MapPointer(PointAt(box, midX, 0).x, static_cast<float>(c.window.height - 1));
        EXPECT_FALSE(bottom.inside);
        EXPECT_EQ(bottom.pixels.y, 0.0f);
    }
    if (!box.HasBars()) {
        EXPECT_TRUE(box.MapPointer(0, 0).inside);
        EXPECT_TRUE(box.MapPointer(static_cast<float>(c.window.width - 1), static_cast<float>(c.window.height - 1)).inside);
    }
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, LetterboxTest, ::testing::ValuesIn(LETTERBOX_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Letterbox, ASizeOfNothingStillLeavesAnAreaToDrawInto) {
    // A minimising window and a driver that has not sized its drawable yet both report zeros.
    for (const Letterbox::Size s : {Letterbox::Size{0, 0}, Letterbox::Size{-5, 300}, Letterbox::Size{300, 0}}) {
        // The same size serves as window and drawable, so a zero reaches both the fit and the
        // point-to-pixel scale.
        const Letterbox box = Letterbox::Fit(s, s);
        EXPECT_GE(box.area.width, 1);
        EXPECT_GE(box.area.height, 1);
        EXPECT_GE(box.area.x, 0);
        EXPECT_GE(box.area.y, 0);
        const Letterbox::Pointer p = box.MapPointer(0, 0);
        // A division by a zero window size would show up here as infinity or NaN.
        EXPECT_TRUE(std::isfinite(p.pixels.x) && std::isfinite(p.pixels.y));
    }
}

TEST(Letterbox, WholeKeepsTheSizeItIsGivenWithNoBars) {
    // 128 x 256 is not 9:16: fitting it would cut the height to about 228 and leave bars.
    const Letterbox box = Letterbox::Whole({128, 256});
    EXPECT_EQ(box.area, (PixelRect{0, 0, 128, 256}));
    EXPECT_FALSE(box.HasBars());
}

}  // namespace
}  // namespace engine
