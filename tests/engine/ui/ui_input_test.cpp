// Presses reaching buttons or the game, and which element is on top.
#include <gtest/gtest.h>

#include "engine/ui/ui_scene.h"

namespace engine {
namespace {

using testing::BESIDE_CENTRE;
using testing::CENTRE_ANCHOR;
using testing::SCREEN_CENTRE;

// Puts one counting button in the middle of the screen. Tests feed pointer events through Frame
// and then look at both sides: the click counter, and what the Input still shows to the game.
struct ButtonPress : testing::UiScene {
    int clicks = 0;
    Button* button = nullptr;

    void SetUp() override {
        // The base has to run first, since the button is made under the Root it provides.
        UiScene::SetUp();
        // 300 x 150 canvas units in the middle: pixels 195..345 x 442.5..517.5.
        button = &MakeButton("Play", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    }
};

TEST_F(ButtonPress, APressOnTheButtonClicksOnceOnReleaseAndIsHiddenFromTheGame) {
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    // The press did happen, but the UI has claimed it, so the game's queries see neither a button
    // nor a touch.
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.TouchCount(), 0);
    EXPECT_TRUE(input.PressTakenByUi());
    EXPECT_EQ(clicks, 0);

    Frame([](Input& in) { in.PointerUp(); });
    // The release is hidden as well; the game would otherwise see an up without a down.
    EXPECT_FALSE(input.GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 1);

    // Idle frames after the release show that the click is not delivered again.
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonPress, APressBesideTheButtonReachesTheGame) {
    Frame([](Input& in) { in.PointerDown(BESIDE_CENTRE); });
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.PressTakenByUi());
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonPress, ATapWithinOneFrameClicks) {
    // Both events arrive before the UI gets to look, so it must act on a press that is already
    // over by then.
    Frame([](Input& in) {
        in.PointerDown(SCREEN_CENTRE);
        in.PointerUp();
    });
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input.GetMouseButtonDown(0));
}

TEST_F(ButtonPress, ReleasingAwayFromTheButtonCancelsTheClick) {
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    Frame([](Input& in) { in.PointerMove(BESIDE_CENTRE); });
    EXPECT_FALSE(input.GetMouseButton(0));  // still the UI's press: no joystick drag starts
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonPress, PressingBesideAndReleasingOnTheButtonDoesNotClick) {
    // Ownership is settled where the press begins: this one belongs to the game, so ending over
    // the button does not make it a click.
    Frame([](Input& in) { in.PointerDown(BESIDE_CENTRE); });
    Frame([](Input& in) {
        in.PointerMove(SCREEN_CENTRE);
        in.PointerUp();
    });
    EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonPress, AListenerAddedDuringAClickWaitsForTheNextClick) {
    int late = 0;
    // The outer listener adds another one while the button is calling its listeners. The first tap
    // adds the inner listener without running it; the second runs it once and adds one more, so
    // late is 1.
    button->AddListener([&] { button->AddListener([&] { ++late; }); });
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(late, 0);
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(late, 1);
    EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonPress, AButtonDestroyedWhileHeldDoesNotClick) {
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    // The frame after this completes the destruction, so button must not be used from there on.
    scene.Destroy(button->gameObject());
    Frame();
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_EQ(clicks, 0);
}

// Every way a button can be out of play: the press then belongs to the game and nothing clicks.
struct OutOfPlay {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing; the canvas and button
    // are passed in, as they do not exist yet when the table is built.
    void (*apply)(Canvas&, Button&);
};

// Uses WithParamInterface and not TestWithParam, because ButtonPress already brings in the gtest
// Test base and a second one would be ambiguous.
struct ButtonOutOfPlay : ButtonPress, ::testing::WithParamInterface<OutOfPlay> {};

TEST_P(ButtonOutOfPlay, IsNotHitAndPassesThePressOn) {
    // No frame runs between the change and the press, so the change has to count immediately.
    GetParam().apply(*canvas, *button);
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_EQ(clicks, 0);
}

// The first three rows take the object or its canvas out of play. In the last two the object stays
// active and only its button stops answering, yet the press must still reach the game.
INSTANTIATE_TEST_SUITE_P(
    Ui, ButtonOutOfPlay,
    ::testing::Values(OutOfPlay{"Inactive", [](Canvas&, Button& b) { b.gameObject().SetActive(false); }},
                      OutOfPlay{"CanvasInactive", [](Canvas& c, Button&) { c.gameObject().SetActive(false); }},
                      OutOfPlay{"CanvasDisabled", [](Canvas& c, Button&) { c.SetEnabled(false); }},
                      OutOfPlay{"ButtonDisabled", [](Canvas&, Button& b) { b.SetEnabled(false); }},
                      OutOfPlay{"NotInteractable", [](Canvas&, Button& b) { b.interactable = false; }}),
    [](const auto& info) { return info.param.name; });

TEST_F(ButtonPress, TurningInteractableOffWhileHeldCancelsTheClick) {
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    // Changed after the press was accepted, so interactable must be looked at again on release.
    button->interactable = false;
    Frame([](Input& in) { in.PointerUp(); });
    EXPECT_EQ(clicks, 0);
}

// --- topmost element ---

using HitOrder = testing::UiScene;

TEST_F(HitOrder, TheLaterSiblingIsOnTop) {
    int first = 0, second = 0;
    Button& a = MakeButton("A", Root(), CENTRE_ANCHOR, {300, 150}, &first);
    MakeButton("B", Root(), CENTRE_ANCHOR, {300, 150}, &second);
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // Reordering alone has to change which button is hit; second stays at 1 because B is now
    // underneath.
    a.transform().SetAsLastSibling();
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(HitOrder, AChildIsAboveItsParent) {
    int parentClicks = 0, childClicks = 0;
    Button& parent = MakeButton("Parent", Root(), CENTRE_ANCHOR, {600, 600}, &parentClicks);
    MakeButton("Child", parent.transform(), CENTRE_ANCHOR, {100, 100}, &childClicks);
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(childClicks, 1);
    EXPECT_EQ(parentClicks, 0);
    // 100 pixels right of the centre is x = 370. At scale 0.5 the child reaches 295 and the parent
    // 420.
    Tap({SCREEN_CENTRE.x + 100, SCREEN_CENTRE.y});  // inside the parent only
    EXPECT_EQ(parentClicks, 1);
}

TEST_F(HitOrder, APressOnAButtonsIconOrLabelGoesToTheButton) {
    int clicks = 0;
    Button& b = MakeButton("Buy", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    Element("Icon", b.transform(), CENTRE_ANCHOR, {80, 80});  // a raycast target of its own
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(clicks, 1);
    // The hit keeps the two answers apart: target is the topmost element, here the icon, while
    // button is the one found above it in the tree.
    const UiSystem::Hit hit = ui.HitTest(SCREEN_CENTRE);
    ASSERT_NE(hit.target, nullptr);
    EXPECT_EQ(hit.target->Name(), "Icon");
    EXPECT_EQ(hit.button, &b);
}

TEST_F(HitOrder, AnImageThatIsNoRaycastTargetLetsThePressThrough) {
    int clicks = 0;
    MakeButton("Under", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    // Made after the button and larger than it, so it lies on top and would take the press if it
    // were a target.
    Element("Glow", Root(), CENTRE_ANCHOR, {400, 400}).GetComponent<Image>()->raycastTarget = false;
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(clicks, 1);
}

TEST_F(HitOrder, APanelOverAButtonShieldsIt) {
    int clicks = 0;
    MakeButton("Under", Root(), CENTRE_ANCHOR, {300, 150}, &clicks);
    Element("Panel", Root(), CENTRE_ANCHOR, {400, 400});
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    // The canvas does not block, so a press on plain artwork is the game's.
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    Frame([](Input& in) { in.PointerUp(); });
    // The press counts for neither: the panel hides the button, and the button does not get it
    // back on release.
    EXPECT_EQ(clicks, 0);
}

TEST_F(HitOrder, ABlockingCanvasTakesPressesOnItsArtwork) {
    Canvas& modal = MakeCanvas("Modal", 5);
    // Blocking changes only who gets a press on artwork without a button: here the UI keeps it
    // from the game.
    modal.blocksInput = true;
    GameObject& panel = Element("Panel", modal.transform(), CENTRE_ANCHOR, {400, 400});
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    Frame([](Input& in) { in.PointerUp(); });

    // With its one image no longer a target the canvas has nothing to hit, so blocking depends on
    // a hit and does not cover the whole screen.
    panel.GetComponent<Image>()->raycastTarget = false;
    Frame([](Input& in) { in.PointerDown(SCREEN_CENTRE); });
    EXPECT_TRUE(input.GetMouseButtonDown(0));
}

TEST_F(HitOrder, AHigherSortOrderCanvasIsHitFirstWhateverItsAge) {
    int lowClicks = 0, highClicks = 0;
    Canvas& high = MakeCanvas("High", 10);
    Canvas& low = MakeCanvas("Low", 1);
    MakeButton("High", high.transform(), CENTRE_ANCHOR, {300, 150}, &highClicks);
    MakeButton("Low", low.transform(), CENTRE_ANCHOR, {300, 150}, &lowClicks);
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);

    // Below Low's 1 now; the order is read as it currently stands, not as it was when the canvas
    // was made.
    high.sortOrder = 0;
    Tap(SCREEN_CENTRE);
    EXPECT_EQ(lowClicks, 1);
}

TEST_F(HitOrder, HitTestingFollowsTheScreenSize) {
    int clicks = 0;
    MakeButton("Corner", Root(), {1, 1}, {200, 200}, &clicks);
    input.SetScreenSize(1080, 1920);  // one pixel per canvas unit now
    // The button covers 880..1080 x 1720..1920 at this size. On the former 540-pixel screen x =
    // 1000 would lie outside altogether.
    Tap({1000, 1840});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.HitTest({500, 1840}).target, nullptr);
}

}  // namespace
}  // namespace engine
