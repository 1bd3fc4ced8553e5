/*
 * Checks how UI rects are laid out and how a canvas picks its scale. The layout cases fill a
 * RectTransform from a table row and compare LayoutIn against a hand-worked rect, then reuse the
 * same rows to show that SetPivotInPlace leaves the rect where it was. The scale cases call
 * Canvas::ScaleFor directly with a 1080 x 1920 reference. The last tests use the UiScene fixture
 * to see both parts work together in a live canvas, including a scaled parent.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_scene.h"

namespace engine {

// Stands outside the unnamed namespace so that gtest can find it by argument-dependent lookup and
// print a readable rect on failure.
std::ostream& operator<<(std::ostream& os, const UiRect& r) {
    return os << "(" << r.xMin << ", " << r.yMin << " .. " << r.xMax << ", " << r.yMax << ")";
}

namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;  // relative to the parent's bottom-left corner
};

struct RectLayoutTest : ::testing::TestWithParam<LayoutCase> {};

TEST_P(RectLayoutTest, PlacesTheRectInItsParent) {
    const LayoutCase& c = GetParam();
    Scene scene;
    scene.Load();
    RectTransform& rt = scene.CreateGameObject("e").AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    // A parent away from the origin catches a layout that forgets where the parent is.
    const UiRect parent{100, 200, 1100, 2200};
    // Rows are written for a parent at the origin, so they are moved by its corner: TopBar's
    // 0..1000 x 1800..2000 becomes 100..1100 x 2000..2200.
    const UiRect expected{c.expected.xMin + 100, c.expected.yMin + 200, c.expected.xMax + 100, c.expected.yMax + 200};
    EXPECT_EQ(rt.LayoutIn(parent), expected);
}

// StretchedWithInset, traced: the anchors span the 1000 x 2000 parent, sizeDelta makes that 960 x
// 1940, and centring gives 20..980 x 30..1970.
INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayoutTest,
    ::testing::Values(
        LayoutCase{"CentredFixed", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {450, 975, 550, 1025}},
        LayoutCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 110, 70}},
        LayoutCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {890, 1930, 990, 1980}},
        LayoutCase{"StretchedWithInset", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -60}, {20, 30, 980, 1970}},
        LayoutCase{"TopBar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 200}, {0, 1800, 1000, 2000}},
        LayoutCase{"PivotAtBottomEdge", {.5f, 0}, {.5f, 0}, {.5f, 0}, {0, 100}, {200, 80}, {400, 100, 600, 180}},
        // The pivot moves the rect around the anchored point, not the anchor itself.
        LayoutCase{"OffCentrePivot", {.5f, .5f}, {.5f, .5f}, {1, 0}, {0, 0}, {100, 50}, {400, 1000, 500, 1050}},
        LayoutCase{"StretchedPivotShiftsByPosition", {0, .5f}, {1, .5f}, {0, .5f}, {30, 5}, {-60, 40}, {30, 985, 970, 1025}}),
    [](const auto& info) { return info.param.name; });

// The two parents differ in size (1000 x 2000 and 300 x 600), so a correction worked out for one
// parent's size would fail in the other.
TEST_P(RectLayoutTest, MovingThePivotInPlaceKeepsTheRectInAnyParent) {
    const LayoutCase& c = GetParam();
    Scene scene;
    scene.Load();
    RectTransform& rt = scene.CreateGameObject("e").AddComponent<RectTransform>();
    const UiRect parents[] = {{100, 200, 1100, 2200}, {-50, 0, 250, 600}};
    for (const Vector2 newPivot : {Vector2{.5f, .5f}, Vector2{0, 1}, Vector2{1, .25f}}) {
        // Each round starts again from the row, because SetPivotInPlace has changed the transform
        // in the round before.
        rt.anchorMin = c.anchorMin;
        rt.anchorMax = c.anchorMax;
        rt.pivot = c.pivot;
        rt.anchoredPosition = c.anchoredPosition;
        rt.sizeDelta = c.sizeDelta;
        const UiRect before[] = {rt.LayoutIn(parents[0]), rt.LayoutIn(parents[1])};
        rt.SetPivotInPlace(newPivot);
        EXPECT_EQ(rt.pivot, newPivot);
        for (int p = 0; p < 2; ++p) {
            const UiRect after = rt.LayoutIn(parents[p]);
            EXPECT_NEAR(after.xMin, before[p].xMin, 1e-3f) << "pivot " << newPivot.x << ", " << newPivot.y;
            EXPECT_NEAR(after.yMin, before[p].yMin, 1e-3f) << "pivot " << newPivot.x << ", " << newPivot.y;
            EXPECT_NEAR(after.xMax, before[p].xMax, 1e-3f) << "pivot " << newPivot.x << ", " << newPivot.y;
            EXPECT_NEAR(after.yMax, before[p].yMax, 1e-3f) << "pivot " << newPivot.x << ", " << newPivot.y;
        }
    }
}

TEST(RectTransformHelpers, StretchAndPlaceMatchTheirAnchors) {
    Scene scene;
    scene.Load();
    RectTransform& rt = scene.CreateGameObject("e").AddComponent<RectTransform>();
    const UiRect parent{0, 0, 1000, 2000};
    // The insets are left, bottom, right, top: 1000 - 30 = 970 and 2000 - 40 = 1960.
    rt.Stretch(10, 20, 30, 40);
    EXPECT_EQ(rt.LayoutIn(parent), (UiRect{10, 20, 970, 1960}));
    // The anchor also serves as the pivot, so the rect's own bottom right corner lands at (995,
    // 5).
    rt.Place({1, 0}, {100, 60}, {-5, 5});
    EXPECT_EQ(rt.LayoutIn(parent), (UiRect{895, 5, 995, 65}));
}

struct ScaleCase {
    Vector2 screen;
    float match;
    float expected;
};

struct CanvasScaleTest : ::testing::TestWithParam<ScaleCase> {};

// The blend is geometric: 1080 x 2400 has ratios 1 and 1.25, and match 0.5 gives sqrt(1.25) =
// 1.118034, not the mean 1.125.
TEST_P(CanvasScaleTest, BlendsWidthAndHeightRatios) {
    const ScaleCase& c = GetParam();
    EXPECT_NEAR(Canvas::ScaleFor(c.screen, {1080, 1920}, c.match), c.expected, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

INSTANTIATE_TEST_SUITE_P(Canvas, CanvasScaleTest,
                         ::testing::Values(ScaleCase{{540, 960}, 0.5f, 0.5f}, ScaleCase{{1080, 1920}, 0.5f, 1.0f},
                                           ScaleCase{{1080, 2400}, 0.0f, 1.0f}, ScaleCase{{1080, 2400}, 1.0f, 1.25f},
                                           ScaleCase{{1080, 2400}, 0.5f, 1.118034f},
                                           ScaleCase{{2160, 1920}, 0.5f, 1.4142135f}));

using RectInCanvas = testing::UiScene;

TEST_F(RectInCanvas, ScreenCanvasCoversTheScreenInReferenceUnits) {
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_EQ(canvas->Size(), (Vector2{1080, 1920}));
    // No frame runs after the resize, so Size has to follow the new screen at once.
    input.SetScreenSize(1080, 2400);
    EXPECT_NEAR(canvas->Size().x, 1080 / 1.118034f, 0.01f);
}

TEST_F(RectInCanvas, ChildrenFollowTheirParentsScaleAboutItsPivot) {
    GameObject& panel = Element("Panel", Root(), {0.5f, 0.5f}, {400, 200});
    panel.transform().SetLocalScale({0.5f, 0.5f, 1});
    GameObject& child = Element("Child", panel.transform(), {0, 0}, {100, 100});
    // The panel spans 340..740 x 860..1060 unscaled; halved about its centre (540, 960).
    EXPECT_EQ(panel.GetComponent<RectTransform>()->CanvasRect(), (UiRect{440, 910, 640, 1010}));
    // Unscaled, the child spans 340..440 x 860..960; halving its distance from the panel's pivot
    // (540, 960) gives 440..490 x 910..960.
    EXPECT_EQ(child.GetComponent<RectTransform>()->CanvasRect(), (UiRect{440, 910, 490, 960}));
}

}  // namespace
}  // namespace engine
