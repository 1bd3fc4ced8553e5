// Elements join and leave the UI system as they are enabled, shown, moved and destroyed; what is
// drawn, and in which order, must follow the tree as it is now, not the order they joined in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/ui/ui_scene.h"

namespace engine {
namespace {

using testing::CENTRE_ANCHOR;

// Each element's image carries its number in the red channel, so a quad says whose it is.
struct UiMembership : testing::UiScene {
    testing::RecordingRenderer renderer;

    GameObject& Numbered(int number, Transform& parent, Vector2 offset = {}) {
        GameObject& go = Element("Element", parent, CENTRE_ANCHOR, {40, 40}, offset);
        go.GetComponent<Image>()->color = {static_cast<float>(number) / 100.0f, 0, 0, 1};
        return go;
    }
    static int NumberOf(const UiQuad& q) { return static_cast<int>(q.color.r * 100.0f + 0.5f); }
    std::vector<int> Drawn() {
        renderer.Clear();
        ui.Contribute(renderer, CameraView{}, input.ScreenWidth(), input.ScreenHeight());
        std::vector<int> numbers;
        for (const UiQuad& q : renderer.screenQuads) numbers.push_back(NumberOf(q));
        return numbers;
    }
    using Order = std::vector<int>;
};

// --- hidden and shown again: back in its place in the tree ---

enum class HideBy { DisablingTheImage, DeactivatingTheObject, DeactivatingItsGroup };
struct HideCase {
    const char* name;
    HideBy how;
};

struct HiddenElement : UiMembership, ::testing::WithParamInterface<HideCase> {
    void SetShown(GameObject& element, GameObject& group, bool shown) {
        switch (GetParam().how) {
        case HideBy::DisablingTheImage: element.GetComponent<Image>()->SetEnabled(shown); break;
        case HideBy::DeactivatingTheObject: element.SetActive(shown); break;
        case HideBy::DeactivatingItsGroup: group.SetActive(shown); break;
        }
    }
};

TEST_P(HiddenElement, DrawsInItsTreePlaceWhenShownAgain) {
    Numbered(1, Root());
    GameObject& group = scene.CreateGameObject("Group", &Root());
    GameObject& second = Numbered(2, group.transform());
    Numbered(3, second.transform());  // a child draws after its parent
    Numbered(4, Root());
    ASSERT_EQ(Drawn(), (Order{1, 2, 3, 4}));

    SetShown(second, group, false);
    const Order hidden = GetParam().how == HideBy::DisablingTheImage ? Order{1, 3, 4} : Order{1, 4};
    EXPECT_EQ(Drawn(), hidden);
    SetShown(second, group, true);
    EXPECT_EQ(Drawn(), (Order{1, 2, 3, 4}));
    // Hidden and shown within one frame too.
    SetShown(second, group, false);
    SetShown(second, group, true);
    Frame();
    EXPECT_EQ(Drawn(), (Order{1, 2, 3, 4}));
}

INSTANTIATE_TEST_SUITE_P(Ways, HiddenElement,
                         ::testing::Values(HideCase{"ImageDisabled", HideBy::DisablingTheImage},
                                           HideCase{"ObjectInactive", HideBy::DeactivatingTheObject},
                                           HideCase{"GroupInactive", HideBy::DeactivatingItsGroup}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiMembership, AnElementBuiltHiddenDrawsOnceShown) {
    GameObject& panel = Element("Panel", Root(), CENTRE_ANCHOR, {400, 400});
    panel.SetActive(false);
    panel.GetComponent<Image>()->color = {0.05f, 0, 0, 1};
    Numbered(6, panel.transform());
    Numbered(7, Root());
    EXPECT_EQ(Drawn(), (Order{7}));
    panel.SetActive(true);
    EXPECT_EQ(Drawn(), (Order{5, 6, 7}));
}

// --- moved: the order is the tree's as it is now ---

TEST_F(UiMembership, MovedElementsDrawInTheirNewPlace) {
    GameObject& a = Numbered(1, Root());
    GameObject& b = Numbered(2, Root());
    GameObject& c = Numbered(3, Root());
    c.transform().SetSiblingIndex(0);
    EXPECT_EQ(Drawn(), (Order{3, 1, 2}));
    a.transform().SetParent(&b.transform(), false);
    EXPECT_EQ(Drawn(), (Order{3, 2, 1}));
    b.transform().SetAsLastSibling();
    c.transform().SetParent(&a.transform(), false);
    EXPECT_EQ(Drawn(), (Order{2, 1, 3}));
}

// --- destroyed: gone at once, and everyone else keeps their own parts ---

TEST_F(UiMembership, DestroyedElementsStopDrawingAndTheOthersKeepTheirParts) {
    std::vector<GameObject*> elements;
    for (int i = 1; i <= 6; ++i) elements.push_back(&Numbered(i, Root(), {static_cast<float>(i) * 100.0f - 350.0f, 0}));
    int clicks = 0;
    elements[5]->AddComponent<Button>().AddListener([&clicks] { ++clicks; });

    scene.Destroy(*elements[0]);
    scene.Destroy(*elements[2]->GetComponent<Image>());
    EXPECT_EQ(Drawn(), (Order{2, 4, 5, 6})) << "destroyed this frame: already out of play";
    Frame();
    ASSERT_EQ(Drawn(), (Order{2, 4, 5, 6}));
    // Each remaining quad is still at its own object's place (element i at x = 100 i - 350 units).
    for (const UiQuad& q : renderer.screenQuads) {
        const float centreUnits = (q.x0 + q.x1) / canvas->ScaleFactor() * 0.5f;
        EXPECT_NEAR(centreUnits, 540.0f + static_cast<float>(NumberOf(q)) * 100.0f - 350.0f, 0.01f) << NumberOf(q);
    }
    const float scale = canvas->ScaleFactor();
    Tap(Vector2{540.0f + 250.0f, 960.0f} * scale);
    EXPECT_EQ(clicks, 1) << "the button of the sixth element still takes presses";
    EXPECT_EQ(ui.HitTest(Vector2{540.0f + 250.0f, 960.0f} * scale).target, elements[5]);
}

// --- canvases ---

TEST_F(UiMembership, CanvasesOfOneSortOrderKeepTheOrderTheyWereEnabledIn) {
    std::vector<Canvas*> canvases;
    for (int i = 1; i <= 4; ++i) {
        canvases.push_back(&MakeCanvas("Layer"));
        Numbered(i, canvases.back()->transform());
    }
    ASSERT_EQ(Drawn(), (Order{1, 2, 3, 4}));
    canvases[1]->gameObject().SetActive(false);
    EXPECT_EQ(Drawn(), (Order{1, 3, 4}));
    canvases[2]->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Order{1, 4}));
    canvases[2]->SetEnabled(true);
    EXPECT_EQ(Drawn(), (Order{1, 4, 3}));
    canvases[1]->gameObject().SetActive(true);
    EXPECT_EQ(Drawn(), (Order{1, 4, 3, 2}));
    scene.Destroy(canvases[3]->gameObject());
    Frame();
    EXPECT_EQ(Drawn(), (Order{1, 3, 2}));
}

TEST_F(UiMembership, ACanvasInsideAnotherDrawsInItsTreeEvenWithTheOuterSwitchedOff) {
    Numbered(1, Root());
    GameObject& holder = Numbered(2, Root());
    holder.AddComponent<Canvas>().sortOrder = 100;  // its own settings are ignored inside a tree
    Numbered(3, holder.transform());
    Numbered(4, Root());
    EXPECT_EQ(Drawn(), (Order{1, 2, 3, 4}));
    // The outer canvas switched off takes its whole tree along; the inner does not stand alone.
    canvas->SetEnabled(false);
    EXPECT_EQ(Drawn(), (Order{}));
}

TEST_F(UiMembership, ACanvasKeptThroughAReloadStillDraws) {
    Canvas& kept = MakeCanvas("Kept");
    scene.DontDestroyOnLoad(kept.gameObject());
    Numbered(1, kept.transform());
    Numbered(2, Root());
    ASSERT_EQ(Drawn(), (Order{2, 1}));
    scene.RequestReload();
    Frame();
    EXPECT_EQ(Drawn(), (Order{1}));
    Numbered(3, kept.transform());
    EXPECT_EQ(Drawn(), (Order{1, 3}));
}

}  // namespace
}  // namespace engine
